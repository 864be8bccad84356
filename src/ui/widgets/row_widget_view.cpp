#include "ui/widgets/row_widget_view.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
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
    // The rows' own controls take the focus, not the list.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setItemDelegate(new RowSizeDelegate(
        [this](int row) { return QSize(viewport()->width() - 2 * spacing(), rowHeight(row)); }, this));
    // Tab and Shift+Tab always find the next row built, and the row with the focus in view.
    m_appWide.add(
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { onFocusChanged(now); }));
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
    QListView::reset();
    buildRows();
}

void RowWidgetView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QListView::rowsInserted(parent, start, end);
    buildRows();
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

void RowWidgetView::onFocusChanged(QWidget *now)
{
    if (!now || !viewport()->isAncestorOf(now))
        return;
    QWidget *row = now;
    while (row->parentWidget() != viewport())
        row = row->parentWidget();
    for (int r = 0; r < rowCount(); ++r) {
        const QModelIndex index = model()->index(r, 0, rootIndex());
        if (indexWidget(index) == row) {
            scrollTo(index);
            buildRows(r + 1);
            return;
        }
    }
}

#include "moc_row_widget_view.cpp"
