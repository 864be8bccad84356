#include "ui/widgets/keyboard_search_dropdown.h"

#include "platform/time/clock.h"
#include "platform/time/clock_timer.h"
#include "ui/theme/app_card.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/list_row_accessible.h"
#include "ui/widgets/spoken_status.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QLabel>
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
// On the list and its rows: the dropdown they belong to, for their accessible interfaces.
constexpr char kDropdownProperty[] = "keyboardSearchDropdown";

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

KeyboardSearchDropdown *dropdownOf(const QObject *object)
{
    return qobject_cast<KeyboardSearchDropdown *>(
        object->property(kDropdownProperty).value<QPointer<QObject>>().data());
}

int rowIndexOf(const KeyboardSearchDropdown *dropdown, const QWidget *surface)
{
    for (int row = 0; row < dropdown->rowCount(); ++row) {
        if (dropdown->rowWidget(row) == surface)
            return row;
    }
    return -1;
}

// The results for a screen reader: a list named after its field, whose items are the rows shown,
// in order.
class ResultListAccessible : public QAccessibleWidget {
public:
    explicit ResultListAccessible(QWidget *list)
        : QAccessibleWidget(list, QAccessible::List)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        KeyboardSearchDropdown *dropdown = dropdownOf(widget());
        if (kind == QAccessible::Name && dropdown && widget()->accessibleName().isEmpty())
            return QAccessible::queryAccessibleInterface(dropdown->field())->text(QAccessible::Name);
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override
    {
        KeyboardSearchDropdown *dropdown = dropdownOf(widget());
        return dropdown ? dropdown->rowCount() : 0;
    }

    QAccessibleInterface *child(int index) const override
    {
        KeyboardSearchDropdown *dropdown = dropdownOf(widget());
        QWidget *row = dropdown ? dropdown->rowWidget(index) : nullptr;
        return row ? QAccessible::queryAccessibleInterface(row) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        KeyboardSearchDropdown *dropdown = dropdownOf(widget());
        auto *row = child ? qobject_cast<QWidget *>(child->object()) : nullptr;
        return dropdown && row ? rowIndexOf(dropdown, row) : -1;
    }
};

// A row: read by its whole text, "2 of 5", selected while highlighted and focused while it is
// highlighted and the field has the keyboard.
class ResultRowAccessible : public ListRowAccessible {
public:
    ResultRowAccessible(QWidget *row, QWidget *list)
        : ListRowAccessible(row, list)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        KeyboardSearchDropdown *dropdown = dropdownOf(widget());
        const int row = dropdown ? rowIndexOf(dropdown, widget()) : -1;
        if (kind == QAccessible::Description && row >= 0)
            return QStringLiteral("%1 of %2").arg(row + 1).arg(dropdown->rowCount());
        return ListRowAccessible::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = ListRowAccessible::state();
        KeyboardSearchDropdown *dropdown = dropdownOf(widget());
        const bool highlighted = dropdown && rowIndexOf(dropdown, widget()) == dropdown->highlightedRow();
        state.selectable = true;
        state.selected = highlighted;
        state.active = highlighted;
        state.focused = highlighted && dropdown->field()->hasFocus();
        return state;
    }
};

QAccessibleInterface *resultsFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    KeyboardSearchDropdown *dropdown = widget ? dropdownOf(widget) : nullptr;
    if (!dropdown)
        return nullptr;
    if (widget->property("keyboardSearchList").toBool())
        return new ResultListAccessible(widget);
    return new ResultRowAccessible(widget, widget->parentWidget());
}

// What a row says, to know it again among new results: its labels' texts.
QString rowIdentity(const QWidget *row)
{
    QStringList texts;
    if (row) {
        for (const QLabel *label : row->findChildren<QLabel *>())
            texts << label->text();
    }
    return texts.join(QLatin1Char('\n'));
}

// The name of a row a pick confirms: its first text.
QString rowName(const QWidget *row)
{
    return row ? ListRowAccessible::spokenLabels(row).value(0) : QString();
}

} // namespace

KeyboardSearchDropdown::KeyboardSearchDropdown(const AppTheme &theme, Clock &clock, QLineEdit *field,
                                               QWidget *parent)
    : QWidget(parent)
    , m_field(field)
    , m_highlightColor(theme.colors().primary)
    , m_pickedText(QStringLiteral("%1 chosen."))
    , m_typing(clock.createTimer(this))
{
    static const bool accessible = (QAccessible::installFactory(resultsFactory), true);
    Q_UNUSED(accessible);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kListGap);
    layout->addWidget(m_field);
    m_status = new SpokenStatus(theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, this);
    m_status->setObjectName(QStringLiteral("keyboardSearchStatus"));
    m_status->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_status);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("keyboardSearchRows"));
    m_content->setProperty("keyboardSearchList", true);
    m_content->setProperty(kDropdownProperty, QVariant::fromValue(QPointer<QObject>(this)));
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
    m_typing->setSingleShot(true);
    connect(m_typing, &ClockTimer::timeout, this, [this] {
        if (std::exchange(m_heldForTyping, false))
            scheduleAnnouncement();
    });
    // A pick is confirmed until the user edits the field; the caller's clearing keeps it.
    connect(m_field, &QLineEdit::textEdited, this, [this] {
        m_typing->start(kSettleMs);
        if (m_confirmation.isEmpty())
            return;
        m_confirmation.clear();
        if (!isListShown())
            m_status->say(statusText());
    });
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
    if (show == m_showResults)
        return;
    m_showResults = show;
    refreshList();
    scheduleAnnouncement();
}

void KeyboardSearchDropdown::setEmptyText(const QString &text)
{
    if (text == m_emptyText)
        return;
    m_emptyText = text;
    // New words are news, now or when the list is next to show.
    m_announceAnew = true;
    if (m_showResults && m_resultCount == 0)
        scheduleAnnouncement(true);
}

void KeyboardSearchDropdown::setPickedText(const QString &text)
{
    m_pickedText = text;
}

void KeyboardSearchDropdown::setMaxHeight(int height)
{
    m_maxHeight = std::max(height, 0);
    refreshList();
}

QWidget *KeyboardSearchDropdown::makeSurface(QWidget *content)
{
    auto *surface = new QWidget(m_content);
    surface->setProperty(kDropdownProperty, QVariant::fromValue(QPointer<QObject>(this)));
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
    // The row the user moved to, by what it says, or the footer.
    const bool onFooter = hadFooter && m_highlighted == oldRowCount - 1;
    const QString held = m_userMoved && !onFooter ? rowIdentity(rowWidget(m_highlighted)) : QString();
    QStringList before;
    for (int i = 0; i < oldRowCount - (hadFooter ? 1 : 0); ++i)
        before << rowIdentity(rowWidget(i));
    const int highlightedBefore = m_highlighted;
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
    QStringList after;
    for (int i = 0; i < m_resultCount; ++i)
        after << rowIdentity(m_rows[i].surface);
    // The same rows handed in again are no news: nothing moves and nothing is said.
    const bool same = after == before && bool(m_footer) == hadFooter;
    m_highlighted = 0;
    if (same) {
        m_highlighted = highlightedBefore;
    } else if (onFooter && m_footer && m_userMoved) {
        m_highlighted = rowCount() - 1;
    } else if (!held.isEmpty()) {
        m_highlighted = std::max(int(after.indexOf(held)), 0);
    }
    m_highlighted = std::clamp(m_highlighted, 0, std::max(rowCount() - 1, 0));
    m_userMoved = m_userMoved && m_highlighted > 0;
    // Rebuilt rows start in their final colour; only moves fade.
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const double target = i == m_highlighted ? 1.0 : 0.0;
        m_rows[i].fade->setStartValue(target);
        m_rows[i].fade->setEndValue(target);
    }
    refreshList();
    if (!same)
        scheduleAnnouncement();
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
    const int before = m_highlighted;
    m_highlighted = std::clamp(m_highlighted + step, 0, rowCount() - 1);
    if (m_highlighted == before)
        return;
    m_userMoved = true;
    refreshHighlight();
    // Results still held for the typing are heard now, with the row moved to.
    if (std::exchange(m_heldForTyping, false)) {
        m_typing->stop();
        announce();
    } else {
        speakHighlight();
    }
    // Positions are read once pending layout requests have been handled.
    QMetaObject::invokeMethod(this, &KeyboardSearchDropdown::scrollHighlightIntoView, Qt::QueuedConnection);
}

void KeyboardSearchDropdown::pick(int row, bool focusStays)
{
    const QPointer<KeyboardSearchDropdown> guard(this);
    // Read before the pick, which may take the rows away.
    const QString name = row < m_resultCount ? rowName(rowWidget(row)) : QString();
    if (row < m_resultCount)
        Q_EMIT resultSelected(row);
    else if (m_footer)
        Q_EMIT footerSelected();
    if (!guard)
        return;
    // The row went with the pick: where the keyboard stayed in the field, the field is current
    // again; where the pick or Tab moved it, the new place is what is heard. A pick by Return may
    // hide the field once the key is done (a chosen party shows in its place): it is heard only
    // if it still has the focus then.
    if (focusStays)
        QMetaObject::invokeMethod(this, &KeyboardSearchDropdown::speakField, Qt::QueuedConnection);
    else
        m_spokenRow = -1;
    if (!name.isEmpty() && !m_pickedText.isEmpty())
        confirm(m_pickedText.arg(name));
}

void KeyboardSearchDropdown::confirm(const QString &text)
{
    // Said once what led to it has had its effect (the field cleared, the focus moved on by Tab),
    // as the last thing heard of it; a dropdown put away meanwhile says nothing.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            if (!isVisible())
                return;
            m_confirmation = text;
            if (!isListShown())
                m_status->say(text);
        },
        Qt::QueuedConnection);
}

QString KeyboardSearchDropdown::statusText() const
{
    if (m_showResults && m_resultCount > 0)
        return SpokenStatus::resultCount(m_resultCount);
    if (m_showResults && !m_emptyText.isEmpty())
        return m_emptyText;
    return m_confirmation;
}

void KeyboardSearchDropdown::scheduleAnnouncement(bool anew)
{
    m_announceAnew = m_announceAnew || anew;
    if (m_typing->isActive()) {
        m_heldForTyping = true;
        return;
    }
    if (m_announcing)
        return;
    m_announcing = true;
    QMetaObject::invokeMethod(this, &KeyboardSearchDropdown::announce, Qt::QueuedConnection);
}

QStringList KeyboardSearchDropdown::rowIdentities() const
{
    QStringList rows;
    for (int i = 0; i < m_resultCount; ++i)
        rows << rowIdentity(rowWidget(i));
    if (m_footer)
        rows << QStringLiteral("\x1ffooter");
    return rows;
}

void KeyboardSearchDropdown::announce()
{
    m_announcing = false;
    const bool anew = std::exchange(m_announceAnew, false);
    // Put away (the pick hid it), it has nothing to say; shown again, it starts afresh.
    if (!isVisible()) {
        m_spokenRow = -1;
        m_heardRows.reset();
        return;
    }
    // The rows are heard where they are shown, so they are placed first.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Only rows not heard yet are news: a list that a running search hid for a moment comes back
    // with the same rows, and says nothing twice.
    const QStringList rows = rowIdentities();
    const bool fresh = anew || rows != m_heardRows;
    m_heardRows = rows;
    if (isListShown())
        m_confirmation.clear();
    const QString text = statusText();
    const bool searchNews = isListShown() || (m_showResults && m_resultCount == 0 && !m_emptyText.isEmpty());
    if (text.isEmpty())
        m_status->clear();
    else if (fresh && searchNews)
        m_status->say(text);
    else if (text != m_status->text() || m_status->isHidden())
        m_status->showQuietly(text);
    if (isListShown() && (fresh || m_spokenRow != m_highlighted))
        speakHighlight();
    else if (!isListShown() && fresh)
        speakField();
}

void KeyboardSearchDropdown::speakHighlight()
{
    QWidget *row = rowWidget(m_highlighted);
    if (!row || !isListShown() || !row->isVisible() || row->size().isEmpty() || !m_field->hasFocus()
        || !QAccessible::isActive())
        return;
    m_spokenRow = m_highlighted;
    // The footer's words follow the field ("Add "Lata Stores" as a new customer") and its row is
    // kept across searches: a screen reader that read it before is told its words are new, or it
    // would say them as it first read them.
    if (m_footer && m_highlighted == rowCount() - 1) {
        QAccessibleEvent renamed(row, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    QAccessibleEvent event(row, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void KeyboardSearchDropdown::speakField()
{
    if (m_spokenRow < 0)
        return;
    m_spokenRow = -1;
    if (!m_field->hasFocus() || !m_field->isVisible() || !QAccessible::isActive())
        return;
    QAccessibleEvent event(m_field, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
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
        // Back in a field whose list shows, the user hears where Return would land.
        if (event->type() == QEvent::FocusIn && isListShown())
            scheduleAnnouncement(true);
        if (event->type() == QEvent::FocusOut)
            m_spokenRow = -1;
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
                pick(m_highlighted, true);
                break;
            case Qt::Key_Tab:
            case Qt::Key_Backtab: {
                const QPointer<QLineEdit> field(m_field);
                pick(m_highlighted, false);
                // A pick that placed the focus itself (the form it opened, the field it hid) has
                // moved it on already: the Tab goes no further.
                if (!field || !field->hasFocus())
                    return true;
                break;
            }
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
            m_userMoved = index > 0;
            refreshHighlight();
            pick(index, true);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // Taking the press makes the surface receive the release of the same click.
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    }
    return QWidget::eventFilter(watched, event);
}

void KeyboardSearchDropdown::hideEvent(QHideEvent *event)
{
    // Put away, it says nothing more: shown again, it starts afresh.
    m_confirmation.clear();
    m_status->clear();
    m_spokenRow = -1;
    m_heardRows.reset();
    QWidget::hideEvent(event);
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
