#include "features/billing/cart_row_list.h"

#include "core/billing/billing_controller.h"
#include "features/billing/cart_row.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

int rowHeight(const CartRow *row, int width)
{
    const int height = row->heightForWidth(width);
    return height >= 0 ? height : row->sizeHint().height();
}

} // namespace

CartRowList::CartRowList(const AppTheme &theme, BillingController &controller, QScrollArea *scroll,
                         QWidget *focusBefore, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_controller(controller)
    , m_scroll(scroll)
    , m_focusBefore(focusBefore)
{
    setObjectName(QStringLiteral("cartRows"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &CartRowList::fillView);
    // Tab and Shift+Tab always find the next row built.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { onFocusChanged(now); });
}

CartRow *CartRowList::row(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    buildThrough(index);
    return m_rows[size_t(index)];
}

void CartRowList::sync()
{
    const QList<CartLine> &items = m_controller.items();
    // Keyed by product, and by occurrence should a draft hold a product twice.
    std::vector<QString> keys;
    keys.reserve(size_t(items.size()));
    QHash<QString, int> seen;
    for (const CartLine &line : items)
        keys.push_back(line.productId + QLatin1Char('#') + QString::number(seen[line.productId]++));
    QHash<QString, CartRow *> existing;
    for (size_t i = 0; i < m_rows.size(); ++i)
        existing.insert(m_keys[i], m_rows[i]);
    m_keys = std::move(keys);

    // As far down as before (the first row at least, which gives the height of the others);
    // the lines below wait for the view.
    const int extent = qMin(count(), qMax(builtCount(), 1));
    std::vector<CartRow *> rows;
    rows.reserve(size_t(extent));
    for (int i = 0; i < extent; ++i) {
        CartRow *row = existing.take(m_keys[size_t(i)]);
        if (row) {
            row->setIndex(i);
            row->sync();
        } else {
            row = new CartRow(m_theme, m_controller, i, this);
            row->placeInFocusChainAfter(i == 0 ? m_focusBefore : rows.back()->lastInFocusChain());
            if (isVisible())
                row->show();
        }
        rows.push_back(row);
    }
    for (CartRow *gone : std::as_const(existing))
        delete gone;
    m_rows = std::move(rows);
    placeRows();
    updateGeometry();
    fillView();
}

CartRow *CartRowList::buildNext()
{
    const int index = builtCount();
    auto *row = new CartRow(m_theme, m_controller, index, this);
    row->placeInFocusChainAfter(index == 0 ? m_focusBefore : m_rows.back()->lastInFocusChain());
    m_rows.push_back(row);
    if (isVisible())
        row->show();
    return row;
}

void CartRowList::buildThrough(int index)
{
    if (index < builtCount())
        return;
    while (builtCount() <= index && builtCount() < count())
        buildNext();
    placeRows();
    updateGeometry();
}

void CartRowList::fillView()
{
    QWidget *viewport = m_scroll->viewport();
    if (m_building || builtCount() == count() || !isVisible() || width() <= 0 || !viewport->isAncestorOf(this))
        return;
    m_building = true;
    // Down to one screen below the view's bottom edge.
    const int wanted = mapFrom(viewport, QPoint(0, viewport->height())).y() + viewport->height();
    int bottom = 0;
    for (const CartRow *row : m_rows)
        bottom += rowHeight(row, width()) + rowGap;
    const int before = builtCount();
    while (builtCount() < count() && bottom < wanted)
        bottom += rowHeight(buildNext(), width()) + rowGap;
    m_building = false;
    if (builtCount() == before)
        return;
    placeRows();
    updateGeometry();
}

void CartRowList::placeRows()
{
    int y = 0;
    for (CartRow *row : m_rows) {
        const int height = rowHeight(row, width());
        row->setGeometry(0, y, width(), height);
        y += height + rowGap;
    }
}

void CartRowList::onFocusChanged(QWidget *now)
{
    for (QWidget *widget = now; widget; widget = widget->parentWidget()) {
        if (widget->parentWidget() != this)
            continue;
        if (auto *row = qobject_cast<CartRow *>(widget))
            buildThrough(row->index() + 1);
        return;
    }
}

int CartRowList::heightForWidth(int width) const
{
    if (m_keys.empty())
        return 0;
    int built = 0;
    for (const CartRow *row : m_rows)
        built += rowHeight(row, width);
    const int estimate = m_rows.empty() ? 0 : built / builtCount();
    return built + (count() - builtCount()) * estimate + (count() - 1) * rowGap;
}

QSize CartRowList::sizeHint() const
{
    const int width = m_rows.empty() ? 0 : m_rows.front()->sizeHint().width();
    return QSize(width, heightForWidth(width));
}

QSize CartRowList::minimumSizeHint() const
{
    // Rows are never squeezed below their height.
    const int minimumWidth = m_rows.empty() ? 0 : m_rows.front()->minimumSizeHint().width();
    return QSize(minimumWidth, heightForWidth(width() > 0 ? width() : sizeHint().width()));
}

bool CartRowList::event(QEvent *event)
{
    // A row's height changed (its tax fields came or went).
    if (event->type() == QEvent::LayoutRequest) {
        placeRows();
        updateGeometry();
    }
    return QWidget::event(event);
}

bool CartRowList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        fillView();
    return QWidget::eventFilter(watched, event);
}

void CartRowList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fillView();
}

void CartRowList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeRows();
    if (event->size().width() != event->oldSize().width())
        updateGeometry();
    fillView();
}

void CartRowList::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    fillView();
}

#include "moc_cart_row_list.cpp"
