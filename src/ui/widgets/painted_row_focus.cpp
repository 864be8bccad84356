#include "ui/widgets/painted_row_focus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QItemSelectionModel>
#include <QTableView>

namespace {

// The current row as the list's own interface has a screen reader hear it (a list item, or a
// table's cell, by the words that interface gives it), with the list as its parent.
class PaintedRowFocusAccessible : public QAccessibleWidget {
public:
    explicit PaintedRowFocusAccessible(PaintedRowFocus *focus)
        : QAccessibleWidget(focus, QAccessible::ListItem)
    {
    }

    QAccessibleInterface *parent() const override
    {
        QAbstractItemView *view = stand()->view();
        return view ? QAccessible::queryAccessibleInterface(view) : QAccessibleWidget::parent();
    }

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // Fixed by the kind of view, whatever row is current or whether there is one: a screen reader
    // keeps the role it first read.
    QAccessible::Role role() const override
    {
        return qobject_cast<const QTableView *>(stand()->view()) ? QAccessible::Cell : QAccessible::ListItem;
    }

    QString text(QAccessible::Text t) const override
    {
        if (QAccessibleInterface *current = item())
            return t == QAccessible::Name || t == QAccessible::Description ? current->text(t) : QString();
        if (t == QAccessible::Name)
            return PaintedRowFocus::nameOf(stand()->row());
        if (t == QAccessible::Description)
            return stand()->row().data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }

    QRect rect() const override
    {
        QAbstractItemView *view = stand()->view();
        const QModelIndex row = stand()->row();
        if (!view || !row.isValid())
            return QAccessibleWidget::rect();
        const QRect shown = view->visualRect(row).intersected(view->viewport()->rect());
        if (shown.isEmpty())
            return QAccessibleWidget::rect();
        return QRect(view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.selectable = true;
        if (QAccessibleInterface *current = item()) {
            const QAccessible::State own = current->state();
            state.selected = own.selected;
            state.checkable = own.checkable;
            state.checked = own.checked;
        }
        return state;
    }

private:
    PaintedRowFocus *stand() const { return static_cast<PaintedRowFocus *>(widget()); }

    // The list's own interface of the current row: what is heard on it as the arrows move.
    QAccessibleInterface *item() const
    {
        QAbstractItemView *view = stand()->view();
        const QModelIndex row = stand()->row();
        QAccessibleInterface *list = view && row.isValid() ? QAccessible::queryAccessibleInterface(view) : nullptr;
        QAccessibleTableInterface *cells = list ? list->tableInterface() : nullptr;
        return cells ? cells->cellAt(row.row(), row.column()) : nullptr;
    }
};

QAccessibleInterface *paintedRowFocusFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("PaintedRowFocus"))
        return new PaintedRowFocusAccessible(static_cast<PaintedRowFocus *>(object));
    return nullptr;
}

} // namespace

PaintedRowFocus::PaintedRowFocus(QAbstractItemView *view)
    : QWidget(view)
    , m_view(view)
    , m_policy(view->focusPolicy())
{
    static const bool accessible = (QAccessible::installFactory(paintedRowFocusFactory), true);
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("paintedRowFocus"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(m_policy);
    // In the list's place in the Tab order: Tab reaches the row exactly where it reached the list.
    QWidget::setTabOrder(view, this);
    view->setFocusProxy(this);
    m_viewport = view->viewport();
    m_viewport->installEventFilter(this);
    cover();
    // After the view's own handlers and any keeper of its current row connected before: the rows
    // and the current row are settled when they are read here.
    if (QAbstractItemModel *model = view->model()) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &PaintedRowFocus::followRows);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &PaintedRowFocus::followRows);
        connect(model, &QAbstractItemModel::modelReset, this, &PaintedRowFocus::followRows);
        connect(model, &QAbstractItemModel::dataChanged, this, &PaintedRowFocus::rowChanged);
        // A table's cells are named by their row's heading too.
        connect(model, &QAbstractItemModel::headerDataChanged, this, &PaintedRowFocus::rowChanged);
    }
    if (QItemSelectionModel *selection = view->selectionModel())
        connect(selection, &QItemSelectionModel::currentChanged, this, &PaintedRowFocus::rowChanged);
    // Nothing has read the stand-in yet: its first words need no telling.
    keepCurrentRow();
    m_toldName = rowName();
    followRows();
}

void PaintedRowFocus::followRows()
{
    // An empty list has no row to be heard on: Tab passes it by.
    const QAbstractItemView *list = view();
    const QAbstractItemModel *model = list ? list->model() : nullptr;
    const bool rows = model && model->rowCount(list->rootIndex()) > 0;
    setFocusPolicy(rows ? m_policy : Qt::NoFocus);
    keepCurrentRow();
    rowChanged();
}

void PaintedRowFocus::keepCurrentRow()
{
    // Set quietly: a current row set here is no move of the user's.
    QAbstractItemView *list = view();
    const QAbstractItemModel *model = list ? list->model() : nullptr;
    if (!model || list->currentIndex().isValid() || model->rowCount(list->rootIndex()) == 0)
        return;
    const QSignalBlocker quiet(list->selectionModel());
    list->selectionModel()->setCurrentIndex(model->index(0, 0, list->rootIndex()), QItemSelectionModel::NoUpdate);
}

QModelIndex PaintedRowFocus::row() const
{
    const QAbstractItemView *list = view();
    return list ? list->currentIndex() : QModelIndex();
}

QString PaintedRowFocus::nameOf(const QModelIndex &row)
{
    const QString words = row.data(Qt::AccessibleTextRole).toString();
    return words.isEmpty() ? row.data(Qt::DisplayRole).toString() : words;
}

QString PaintedRowFocus::rowName() const
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(const_cast<PaintedRowFocus *>(this));
    return face ? face->text(QAccessible::Name) : nameOf(row());
}

void PaintedRowFocus::rowChanged()
{
    // No row has no words to tell: the row that comes next is told, or nothing if it reads the same.
    const QString name = rowName();
    if (name.isEmpty() || name == m_toldName)
        return;
    m_toldName = name;
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void PaintedRowFocus::cover()
{
    if (m_viewport)
        setGeometry(m_viewport->geometry());
}

bool PaintedRowFocus::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport's last events come while the view is going: it is not touched here.
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        cover();
    return QWidget::eventFilter(watched, event);
}

void PaintedRowFocus::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    QAbstractItemView *list = view();
    if (!list)
        return;
    // Before a screen reader is told where the focus is: the row it hears is there, in view. Its
    // words were told as they changed, so the focus event that follows is all that is heard; only
    // a current row lost without a word (a view reset outside its model) is told here.
    keepCurrentRow();
    if (const QModelIndex current = list->currentIndex(); current.isValid())
        list->scrollTo(current);
    rowChanged();
    list->viewport()->update();
}

void PaintedRowFocus::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (m_viewport)
        m_viewport->update();
}

#include "moc_painted_row_focus.cpp"
