#include "ui/widgets/keyboard_search_dropdown.h"

#include "ui/theme/app_card.h"
#include "ui/theme/app_theme.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <utility>

namespace {

constexpr int kListGap = 4;
// A cap lower than this many rows still shows them whole.
constexpr int kMinVisibleRows = 5;
constexpr qreal kHighlightOpacity = 0.08;
constexpr int kHighlightFadeMs = 200;
constexpr int kScrollMs = 120;
const char *const kScrollAnimationName = "keyboardSearchScroll";

// Scrolls `bar` to `value` over a short eased animation, replacing one still running.
void animateScroll(QScrollBar *bar, int value)
{
    if (auto *running = bar->findChild<QPropertyAnimation *>(QLatin1String(kScrollAnimationName),
                                                             Qt::FindDirectChildrenOnly)) {
        running->stop();
        delete running;
    }
    if (bar->value() == value)
        return;
    auto *animation = new QPropertyAnimation(bar, "value", bar);
    animation->setObjectName(QLatin1String(kScrollAnimationName));
    animation->setDuration(kScrollMs);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setStartValue(bar->value());
    animation->setEndValue(value);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

KeyboardSearchDropdown::KeyboardSearchDropdown(const AppTheme &theme, QLineEdit *field, QWidget *parent)
    : QWidget(parent)
    , m_field(field)
    , m_highlightColor(theme.colors().primary)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kListGap);
    layout->addWidget(m_field);

    m_content = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_content);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_content);
    m_content->setAutoFillBackground(false);

    m_card = new AppCard(theme, m_scroll, QMargins(0, 0, 0, 0));
    m_card->setObjectName(QStringLiteral("keyboardSearchList"));
    layout->addWidget(m_card);
    m_card->hide();

    m_field->installEventFilter(this);
    // Rows settle their height after they show (wrapped texts, late fonts): the list follows.
    m_content->installEventFilter(this);
}

int KeyboardSearchDropdown::rowCount() const
{
    return m_resultCount + (m_footer ? 1 : 0);
}

bool KeyboardSearchDropdown::isListShown() const
{
    return m_showResults && rowCount() > 0;
}

QWidget *KeyboardSearchDropdown::rowWidget(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    return m_rows[row].surface;
}

void KeyboardSearchDropdown::setResults(int count, RowBuilder builder)
{
    const int oldRowCount = rowCount();
    const bool hadFooter = m_footer;
    m_resultCount = std::max(count, 0);
    m_builder = std::move(builder);
    rebuildRows(oldRowCount, hadFooter);
}

void KeyboardSearchDropdown::setFooter(QWidget *footer)
{
    if (footer == m_footer)
        return;
    const int oldRowCount = rowCount();
    const bool hadFooter = m_footer;
    // The footer's surface is retired with the rows below; its old view goes with it.
    m_footer = footer;
    rebuildRows(oldRowCount, hadFooter);
}

void KeyboardSearchDropdown::setShowResults(bool show)
{
    m_showResults = show;
    refreshList();
}

void KeyboardSearchDropdown::setMaxHeight(int height)
{
    m_maxHeight = std::max(height, 0);
    refreshList();
}

QWidget *KeyboardSearchDropdown::makeSurface(QWidget *content)
{
    auto *surface = new QWidget(m_content);
    surface->setCursor(Qt::PointingHandCursor);
    surface->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(surface);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content)
        layout->addWidget(content);
    surface->installEventFilter(this);
    return surface;
}

void KeyboardSearchDropdown::retireRows()
{
    // A pick can lead the caller to hand in new results from inside the row's own event:
    // the old surfaces go later, and the footer's view is kept out of them.
    if (m_footer)
        m_footer->setParent(nullptr);
    for (const Row &row : m_rows) {
        row.surface->removeEventFilter(this);
        row.surface->hide();
        m_rowsLayout->removeWidget(row.surface);
        row.surface->deleteLater();
    }
    m_rows.clear();
}

void KeyboardSearchDropdown::rebuildRows(int oldRowCount, bool hadFooter)
{
    retireRows();
    for (int i = 0; i < m_resultCount; ++i) {
        QWidget *content = m_builder ? m_builder(i) : nullptr;
        m_rows.push_back({makeSurface(content), nullptr});
    }
    if (m_footer)
        m_rows.push_back({makeSurface(m_footer), nullptr});
    for (int i = 0; i < int(m_rows.size()); ++i) {
        Row &row = m_rows[i];
        m_rowsLayout->insertWidget(i, row.surface);
        // A child added to a shown parent stays hidden until later, and a hidden row counts for
        // nothing in the height measured below.
        row.surface->show();
        row.fade = new QVariantAnimation(row.surface);
        row.fade->setDuration(kHighlightFadeMs);
        row.fade->setStartValue(0.0);
        row.fade->setEndValue(0.0);
        QWidget *surface = row.surface;
        connect(row.fade, &QVariantAnimation::valueChanged, surface, [surface] { surface->update(); });
    }
    if (rowCount() != oldRowCount || bool(m_footer) != hadFooter)
        m_highlighted = 0;
    m_highlighted = std::clamp(m_highlighted, 0, std::max(rowCount() - 1, 0));
    // Rebuilt rows start in their final colour; only moves fade.
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const double target = i == m_highlighted ? 1.0 : 0.0;
        m_rows[i].fade->setStartValue(target);
        m_rows[i].fade->setEndValue(target);
    }
    refreshList();
}

int KeyboardSearchDropdown::visibleRowCount() const
{
    if (!isListShown() || !m_card->isVisibleTo(this))
        return 0;
    const QRect view = m_scroll->viewport()->rect();
    int count = 0;
    for (const Row &row : m_rows) {
        const QRect shown(row.surface->mapTo(m_scroll->viewport(), QPoint(0, 0)), row.surface->size());
        if (row.surface->isVisibleTo(this) && !shown.isEmpty() && view.contains(shown))
            ++count;
    }
    return count;
}

int KeyboardSearchDropdown::listHeight() const
{
    const int contentHeight = m_rowsLayout->sizeHint().height();
    // A short cap still shows the first few rows whole.
    int firstRows = 0;
    for (int i = 0; i < std::min(int(m_rows.size()), kMinVisibleRows); ++i)
        firstRows += m_rows[i].surface->sizeHint().height();
    return std::min(contentHeight, std::max(m_maxHeight, firstRows));
}

void KeyboardSearchDropdown::refreshList()
{
    const bool shown = isListShown();
    if (shown) {
        const int height = listHeight();
        if (m_scroll->height() != height || m_scroll->minimumHeight() != height)
            m_scroll->setFixedHeight(height);
    }
    m_card->setVisible(shown);
}

void KeyboardSearchDropdown::refreshHighlight()
{
    for (int i = 0; i < int(m_rows.size()); ++i) {
        QVariantAnimation *fade = m_rows[i].fade;
        const double target = i == m_highlighted ? 1.0 : 0.0;
        if (fade->endValue().toDouble() == target)
            continue;
        const double from = fade->state() == QAbstractAnimation::Running ? fade->currentValue().toDouble()
                                                                        : fade->endValue().toDouble();
        fade->stop();
        fade->setStartValue(from);
        fade->setEndValue(target);
        fade->start();
    }
}

void KeyboardSearchDropdown::move(int step)
{
    if (rowCount() == 0)
        return;
    m_highlighted = std::clamp(m_highlighted + step, 0, rowCount() - 1);
    refreshHighlight();
    // Positions are read once pending layout requests have been handled.
    QMetaObject::invokeMethod(this, &KeyboardSearchDropdown::scrollHighlightIntoView, Qt::QueuedConnection);
}

void KeyboardSearchDropdown::pick(int row)
{
    if (row < m_resultCount)
        Q_EMIT resultSelected(row);
    else if (m_footer)
        Q_EMIT footerSelected();
}

void KeyboardSearchDropdown::scrollHighlightIntoView()
{
    QWidget *row = rowWidget(m_highlighted);
    if (!row || !isListShown())
        return;
    // Each enclosing scroll area puts the row at the top of its visible part. An inner area's
    // scrolling moves the row inside the outer ones, so that shift is carried outwards.
    int shift = 0;
    for (QWidget *w = row->parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget())
            continue;
        QScrollBar *bar = area->verticalScrollBar();
        const int y = row->mapTo(area->widget(), QPoint(0, 0)).y() + shift;
        const int target = std::clamp(y, bar->minimum(), bar->maximum());
        shift += bar->value() - target;
        animateScroll(bar, target);
    }
}

bool KeyboardSearchDropdown::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content) {
        if (event->type() == QEvent::LayoutRequest)
            refreshList();
        return false;
    }
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress)
            m_pickedByReturn = false;
        if (event->type() == QEvent::KeyPress && isListShown()) {
            // Key presses include auto-repeats; releases never come here as presses.
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Down:
                move(1);
                break;
            case Qt::Key_Up:
                move(-1);
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_pickedByReturn = true;
                pick(m_highlighted);
                break;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                pick(m_highlighted);
                break;
            default:
                break;
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            Q_EMIT fieldClicked();
        }
        return false;
    }

    auto *surface = qobject_cast<QWidget *>(watched);
    const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                    [surface](const Row &row) { return row.surface == surface; });
    if (found == m_rows.end())
        return QWidget::eventFilter(watched, event);
    const int index = int(found - m_rows.begin());
    if (event->type() == QEvent::Paint) {
        QColor color = m_highlightColor;
        color.setAlphaF(kHighlightOpacity * found->fade->currentValue().toDouble());
        QPainter painter(surface);
        painter.fillRect(surface->rect(), color);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && surface->rect().contains(mouse->position().toPoint())) {
            m_highlighted = index;
            refreshHighlight();
            pick(index);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // Taking the press makes the surface receive the release of the same click.
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    }
    return QWidget::eventFilter(watched, event);
}

void KeyboardSearchDropdown::keyPressEvent(QKeyEvent *event)
{
    // The field leaves Up and Down unused; once they moved the highlight they stop here instead
    // of scrolling an enclosing form by a line.
    if (isListShown() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        event->accept();
        return;
    }
    // Return that picked a row, once the field has seen it, presses no default button of a dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && std::exchange(m_pickedByReturn, false)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "moc_keyboard_search_dropdown.cpp"
