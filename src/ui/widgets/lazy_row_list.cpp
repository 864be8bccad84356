#include "ui/widgets/lazy_row_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// What one idle pass may spend building rows ahead, so that a frame still fits beside it.
constexpr qint64 aheadSliceNs = 4'000'000;

} // namespace

LazyRowList::LazyRowList(RowFactory factory, QScrollArea *scroll, QWidget *focusBefore, QWidget *parent)
    : QWidget(parent)
    , m_factory(std::move(factory))
    , m_scroll(scroll)
    , m_focusBefore(focusBefore)
{
    setObjectName(QStringLiteral("cartRows"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyRowList::fillView);
    m_ahead.setSingleShot(true);
    m_ahead.setInterval(0);
    connect(&m_ahead, &QTimer::timeout, this, &LazyRowList::buildAhead);
    // Tab and Shift+Tab always find the next row built.
    m_appWide.add(connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget *, QWidget *now) { onFocusChanged(now); }));
}

QWidget *LazyRowList::row(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    buildThrough(index);
    return m_rows[size_t(index)].row;
}

void LazyRowList::sync(std::vector<QString> keys)
{
    // Other lines fill the screen below at once; the same lines only take their new values.
    if (keys != m_keys)
        m_filledOnce = false;
    QHash<QString, Built> existing;
    for (size_t i = 0; i < m_rows.size(); ++i)
        existing.insert(m_keys[i], m_rows[i]);
    m_keys = std::move(keys);

    // As far down as before (the first row at least, which gives the height of the others);
    // the lines below wait for the view.
    const int extent = qMin(count(), qMax(builtCount(), 1));
    std::vector<Built> rows;
    rows.reserve(size_t(extent));
    for (int i = 0; i < extent; ++i) {
        const auto kept = existing.constFind(m_keys[size_t(i)]);
        if (kept != existing.cend()) {
            m_factory.update(kept->row, i);
            rows.push_back(*kept);
            existing.erase(kept);
        } else {
            rows.push_back(make(i, rows.empty() ? m_focusBefore : rows.back().lastInChain));
        }
    }
    for (const Built &gone : std::as_const(existing)) {
        // Its own remove button may be what asked: let that click finish first.
        gone.row->removeEventFilter(this);
        gone.row->hide();
        gone.row->deleteLater();
    }
    m_rows = std::move(rows);
    placeRows();
    grown();
    fillView();
}

LazyRowList::Built LazyRowList::makeNext()
{
    return make(builtCount(), m_rows.empty() ? m_focusBefore : m_rows.back().lastInChain);
}

LazyRowList::Built LazyRowList::make(int index, QWidget *previous)
{
    QWidget *row = m_factory.build(index, this);
    // A row's own layout requests tell when its height may have changed.
    row->installEventFilter(this);
    // Qt links each control by walking back from it over the widgets that take no focus, and the
    // rows built before leave all of theirs at the end of the window's chain, where a new row
    // lands: the row's own frame, focusable while it links, ends that walk at the row.
    const Qt::FocusPolicy policy = row->focusPolicy();
    if (policy == Qt::NoFocus)
        row->setFocusPolicy(Qt::ClickFocus);
    const Built built{row, m_factory.chainFocus(row, previous)};
    row->setFocusPolicy(policy);
    if (isVisible())
        row->show();
    return built;
}

void LazyRowList::buildThrough(int index)
{
    if (index < builtCount())
        return;
    while (builtCount() <= index && builtCount() < count())
        m_rows.push_back(makeNext());
    placeRows();
    grown();
}

int LazyRowList::rowHeight(const Built &built, int width) const
{
    std::array<Measure, 2> &measured = built.measured;
    if (measured[0].width == width)
        return measured[0].height;
    if (measured[1].width == width) {
        std::swap(measured[0], measured[1]);
        return measured[0].height;
    }
    const int height = built.row->heightForWidth(width);
    measured[1] = measured[0];
    measured[0] = Measure{width, height >= 0 ? height : built.row->sizeHint().height()};
    return measured[0].height;
}

int LazyRowList::builtHeight(int width) const
{
    int height = 0;
    for (const Built &built : m_rows)
        height += rowHeight(built, width) + rowGap;
    return height;
}

int LazyRowList::viewBottom() const
{
    const QWidget *viewport = m_scroll->viewport();
    return mapFrom(viewport, QPoint(0, viewport->height())).y();
}

void LazyRowList::fillView()
{
    const QWidget *viewport = m_scroll->viewport();
    if (m_building || builtCount() == count() || !isVisible() || width() <= 0 || !viewport->isAncestorOf(this))
        return;
    m_building = true;
    // The first time after the lines change, down to one screen below the view's bottom edge;
    // later, what the view shows now, and the screen below it when the event loop is idle.
    const int wanted = viewBottom() + (m_filledOnce ? 0 : viewport->height());
    m_filledOnce = true;
    int bottom = builtHeight(width());
    const int before = builtCount();
    while (builtCount() < count() && bottom < wanted) {
        m_rows.push_back(makeNext());
        bottom += rowHeight(m_rows.back(), width()) + rowGap;
    }
    m_building = false;
    if (builtCount() < count())
        m_ahead.start();
    if (builtCount() == before)
        return;
    placeRows();
    grown();
}

void LazyRowList::buildAhead()
{
    const QWidget *viewport = m_scroll->viewport();
    if (m_building || builtCount() == count() || !isVisible() || width() <= 0 || !viewport->isAncestorOf(this))
        return;
    const int wanted = viewBottom() + viewport->height();
    int bottom = builtHeight(width());
    if (bottom >= wanted)
        return;
    QElapsedTimer slice;
    slice.start();
    // A row more only when one more like the last still fits in the slice: a frame that comes
    // while the slice runs waits for the slice, not for a row past it.
    qint64 lastRowNs = 0;
    do {
        const qint64 before = slice.nsecsElapsed();
        m_rows.push_back(makeNext());
        bottom += rowHeight(m_rows.back(), width()) + rowGap;
        lastRowNs = slice.nsecsElapsed() - before;
    } while (builtCount() < count() && bottom < wanted && slice.nsecsElapsed() + lastRowNs <= aheadSliceNs);
    placeRows();
    grown();
    if (builtCount() < count() && bottom < wanted)
        m_ahead.start();
}

void LazyRowList::placeRows()
{
    int y = 0;
    for (const Built &built : m_rows) {
        const int height = rowHeight(built, width());
        built.row->setGeometry(0, y, width(), height);
        y += height + rowGap;
    }
}

void LazyRowList::grown()
{
    // Only a change of height concerns the layouts around the list.
    const int height = heightForWidth(width());
    if (height == m_reportedHeight && count() == m_reportedCount)
        return;
    m_reportedHeight = height;
    m_reportedCount = count();
    updateGeometry();
    Q_EMIT extentChanged();
}

void LazyRowList::onFocusChanged(QWidget *now)
{
    for (QWidget *widget = now; widget; widget = widget->parentWidget()) {
        if (widget->parentWidget() != this)
            continue;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].row == widget) {
                buildThrough(int(i) + 1);
                break;
            }
        }
        return;
    }
}

int LazyRowList::heightForWidth(int width) const
{
    if (m_keys.empty())
        return 0;
    const int built = builtHeight(width) - builtCount() * rowGap;
    const int estimate = m_rows.empty() ? 0 : built / builtCount();
    return built + (count() - builtCount()) * estimate + (count() - 1) * rowGap;
}

QSize LazyRowList::sizeHint() const
{
    const int hintWidth = m_rows.empty() ? 0 : m_rows.front().row->sizeHint().width();
    return QSize(hintWidth, heightForWidth(hintWidth));
}

QSize LazyRowList::minimumSizeHint() const
{
    // Rows are never squeezed below their height.
    const int minimumWidth = m_rows.empty() ? 0 : m_rows.front().row->minimumSizeHint().width();
    return QSize(minimumWidth, heightForWidth(width() > 0 ? width() : sizeHint().width()));
}

bool LazyRowList::event(QEvent *event)
{
    // A row's height changed (a line of its own came or went).
    if (event->type() == QEvent::LayoutRequest) {
        placeRows();
        grown();
    }
    return QWidget::event(event);
}

bool LazyRowList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Resize)
            fillView();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
        for (const Built &built : m_rows) {
            if (built.row == watched) {
                built.measured = {};
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LazyRowList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fillView();
}

void LazyRowList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeRows();
    if (event->size().width() != event->oldSize().width())
        updateGeometry();
    fillView();
}

void LazyRowList::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    fillView();
}

#include "moc_lazy_row_list.cpp"
