#include "ui/widgets/row_widget_view.h"

#include "ui/widgets/list_row_accessible.h"
#include "ui/widgets/row_names.h"
#include "ui/widgets/widget_row_keys.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {

// Before any row is built.
constexpr int estimatedRowHeight = 72;

// Sizes each row as the view says; draws nothing, the row's widget does.
class RowSizeDelegate : public QStyledItemDelegate {
public:
    RowSizeDelegate(std::function<QSize(int row)> size, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_size(std::move(size))
    {
    }

    void paint(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const override {}
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return m_size(index.row());
    }
    // The whole row, with no text margins.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }

private:
    std::function<QSize(int row)> m_size;
};

// The list for a screen reader: its items are the rows' widgets, in the model's order. Asking for
// a row builds it, as scrolling to it would.
class RowListAccessible : public QAccessibleWidget {
public:
    explicit RowListAccessible(RowWidgetView *view)
        : QAccessibleWidget(view, QAccessible::List)
    {
    }

    int childCount() const override { return view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0; }

    QAccessibleInterface *child(int index) const override
    {
        QWidget *row = index >= 0 && index < childCount() ? view()->rowWidget(index) : nullptr;
        return row ? QAccessible::queryAccessibleInterface(row) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *row = child ? qobject_cast<const QWidget *>(child->object()) : nullptr;
        return row ? view()->rowOf(row) : -1;
    }

    // Only the row under the point, not every row.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint point = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view()->indexAt(point);
        QWidget *row = index.isValid() ? view()->indexWidget(index) : nullptr;
        return row ? QAccessible::queryAccessibleInterface(row) : nullptr;
    }

private:
    RowWidgetView *view() const { return static_cast<RowWidgetView *>(widget()); }
};

// A widget on the view's viewport is a row: the view places nothing else there. Asked as it is
// being placed (its state follows a page disabled beneath a dialog before the view has it as a
// row), it is a row already; the interface made then is kept for as long as the widget lives.
QAccessibleInterface *rowAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("RowWidgetView"))
        return new RowListAccessible(static_cast<RowWidgetView *>(object));
    auto *widget = qobject_cast<QWidget *>(object);
    QWidget *viewport = widget && !widget->isWindow() ? widget->parentWidget() : nullptr;
    auto *view = viewport ? qobject_cast<RowWidgetView *>(viewport->parentWidget()) : nullptr;
    if (view && view->viewport() == viewport)
        return new ListRowAccessible(widget, view);
    return nullptr;
}

} // namespace

RowWidgetView::RowWidgetView(Build build, QWidget *parent)
    : QListView(parent)
    , m_build(std::move(build))
{
    setSpacing(rowGap / 2);
    setResizeMode(QListView::Adjust);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    // One Tab stop, its current row; the other rows' controls are out of the Tab chain.
    m_keys = new WidgetRowKeys(this, {.count = [this] { return rowCount(); },
                                      .row = [this](int row) { return rowWidget(row); },
                                      .indexOf = [this](const QWidget *widget) { return rowOf(widget); }});
    viewport()->setAutoFillBackground(false);
    setItemDelegate(new RowSizeDelegate(
        [this](int row) { return QSize(viewport()->width() - 2 * spacing(), rowHeight(row)); }, this));
    // Tab and Shift+Tab always find the next row built, and the row with the focus in view.
    m_appWide.add(
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { onFocusChanged(now); }));
    static const bool accessible = (QAccessible::installFactory(rowAccessibleFactory), true);
    Q_UNUSED(accessible);
}

RowWidgetView::~RowWidgetView()
{
    // The keys ask this view for its rows while the rows go: they must go first.
    delete m_keys;
    m_keys = nullptr;
}

int RowWidgetView::rowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

int RowWidgetView::builtCount() const
{
    int built = 0;
    for (int row = 0; row < rowCount(); ++row)
        built += indexWidget(model()->index(row, 0, rootIndex())) != nullptr;
    return built;
}

QWidget *RowWidgetView::rowWidget(int row)
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    buildRows(row);
    return indexWidget(model()->index(row, 0, rootIndex()));
}

int RowWidgetView::rowOf(const QWidget *widget) const
{
    for (int row = 0; widget && row < rowCount(); ++row) {
        if (indexWidget(model()->index(row, 0, rootIndex())) == widget)
            return row;
    }
    return -1;
}

void RowWidgetView::nameRow(int row, QWidget *widget)
{
    const QStringList labels = ListRowAccessible::spokenLabels(widget);
    const QString text = labels.join(QStringLiteral(", "));
    const QModelIndex index = model()->index(row, 0, rootIndex());
    model()->setData(index, text, Qt::DisplayRole);
    model()->setData(index, text, Qt::AccessibleTextRole);
    // The row's first label names what it is: a number, a party.
    if (labels.isEmpty())
        return;
    for (QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
        const QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
        QString name = face ? face->text(QAccessible::Name) : QString();
        if (name.isEmpty())
            name = button->toolTip();
        if (!name.isEmpty())
            button->setAccessibleName(nameInRow(name, labels.first()));
    }
}

void RowWidgetView::readAsRow(QWidget *widget)
{
    // Asked for before it was placed here (as it was built), it was made an ordinary pane: made
    // again, it is the list's item.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    if (face && !dynamic_cast<ListRowAccessible *>(face))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

int RowWidgetView::rowHeight(int row) const
{
    const int width = qMax(0, viewport()->width() - 2 * spacing());
    const auto heightOf = [width](const QWidget *widget) {
        const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
        return height >= 0 ? height : widget->sizeHint().height();
    };
    if (const QWidget *widget = indexWidget(model()->index(row, 0, rootIndex())))
        return heightOf(widget);
    if (const QWidget *first = indexWidget(model()->index(0, 0, rootIndex())))
        return heightOf(first);
    return estimatedRowHeight;
}

void RowWidgetView::buildRows(int through)
{
    if (m_building || !model())
        return;
    m_building = true;
    // A view not laid out yet reaches as far as the window does.
    const int screen = qMax(viewport()->height(), window()->height());
    for (bool grew = true; grew;) {
        grew = false;
        executeDelayedItemsLayout();
        for (int row = 0; row < rowCount(); ++row) {
            const QModelIndex index = model()->index(row, 0, rootIndex());
            const QRect rect = visualRect(index);
            if (row > through && rect.top() > 2 * screen)
                break;
            if (indexWidget(index) || rect.bottom() < -screen)
                continue;
            QWidget *widget = m_build(row);
            const int estimate = rowHeight(row);
            setIndexWidget(index, widget);
            readAsRow(widget);
            nameRow(row, widget);
            m_keys->adopt(widget);
            if (rowHeight(row) != estimate)
                grew = true;
        }
        // The built rows' own heights place the rows below them.
        if (grew)
            scheduleDelayedItemsLayout();
    }
    m_building = false;
}

void RowWidgetView::reset()
{
    // The rows' widgets go: the focus waits on the list for the new ones.
    m_keys->holdFocus();
    QListView::reset();
    buildRows();
    m_keys->restoreFocus();
}

void RowWidgetView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    m_keys->holdFocus();
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void RowWidgetView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QListView::rowsInserted(parent, start, end);
    buildRows();
    m_keys->rowsAdded(start);
    m_keys->restoreFocus();
}

void RowWidgetView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    buildRows();
}

void RowWidgetView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    buildRows();
}

void RowWidgetView::showEvent(QShowEvent *event)
{
    QListView::showEvent(event);
    buildRows();
}

bool RowWidgetView::viewportEvent(QEvent *event)
{
    // A row's widget grew or shrank (a line of its own came or went).
    if (event->type() == QEvent::LayoutRequest)
        scheduleDelayedItemsLayout();
    return QListView::viewportEvent(event);
}

void RowWidgetView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
}

void RowWidgetView::onFocusChanged(QWidget *now)
{
    if (!now || !viewport()->isAncestorOf(now))
        return;
    QWidget *widget = now;
    while (widget->parentWidget() != viewport())
        widget = widget->parentWidget();
    const int row = rowOf(widget);
    if (row < 0)
        return;
    scrollTo(model()->index(row, 0, rootIndex()));
    buildRows(row + 1);
}

#include "moc_row_widget_view.cpp"
