#include "platform/ui/ist_calendar_accessible.h"
#include "platform/ui/ist_calendar_view.h"

#include <QPointer>
#include <QLocale>
#include <QTableView>
#include <QWindow>

namespace {

constexpr int calendarWeeks = 6;
constexpr int calendarDays = 7;

// One day of the grid, or (row -1) one weekday heading.
class CalendarCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CalendarCellAccessible(IstCalendarAccessible *table, int row, int column)
        : m_grid(table->grid())
        , m_row(row)
        , m_column(column)
    {
    }

    bool isValid() const override { return m_grid && table(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }

    QString text(QAccessible::Text t) const override
    {
        const IstCalendarAccessible *calendar = owner();
        if (t != QAccessible::Name || !calendar)
            return {};
        if (m_row < 0)
            return calendar->weekday(m_column);
        const QDate date = calendar->dateAt(m_row, m_column);
        if (!date.isValid())
            return {};
        QString name = QLocale().toString(date, QStringLiteral("dddd, d MMMM yyyy"));
        if (date == calendar->calendar()->today())
            name += QStringLiteral(", today");
        return name;
    }

    QRect rect() const override
    {
        if (!m_grid || m_row < 0 || !m_grid->model())
            return {};
        const QRect local =
            m_grid->visualRect(m_grid->model()->index(IstCalendarAccessible::modelRow(m_row), m_column));
        return QRect(m_grid->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const IstCalendarAccessible *calendar = owner();
        if (!calendar || m_row < 0)
            return state;
        const QDate date = calendar->dateAt(m_row, m_column);
        const IstCalendarView *widget = calendar->calendar();
        state.selectable = true;
        state.focusable = true;
        state.selected = date == widget->selectedDate();
        state.disabled = !date.isValid() || date < widget->minimumDate() || date > widget->maximumDate();
        const QModelIndex current = m_grid->currentIndex();
        state.focused = m_grid->hasFocus() && current.row() == IstCalendarAccessible::modelRow(m_row)
                        && current.column() == m_column;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        const IstCalendarAccessible *calendar = owner();
        QAccessibleInterface *header = calendar && m_row >= 0 ? calendar->child(m_column) : nullptr;
        return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return owner(); }

private:
    IstCalendarAccessible *owner() const
    {
        return m_grid ? dynamic_cast<IstCalendarAccessible *>(QAccessible::queryAccessibleInterface(m_grid.data()))
                      : nullptr;
    }

    QPointer<QTableView> m_grid;
    int m_row;
    int m_column;
};

QAccessibleInterface *calendarGridFactory(const QString &, QObject *object)
{
    auto *grid = qobject_cast<QTableView *>(object);
    if (!grid || grid->objectName() != QLatin1String("qt_calendar_calendarview") || !grid->property("istCalendar").toBool())
        return nullptr;
    for (QWidget *up = grid->parentWidget(); up; up = up->parentWidget()) {
        if (auto *calendar = qobject_cast<IstCalendarView *>(up))
            return new IstCalendarAccessible(grid, calendar);
    }
    return nullptr;
}

} // namespace

void IstCalendarAccessible::install(QTableView *grid)
{
    static const bool installed = (QAccessible::installFactory(calendarGridFactory), true);
    Q_UNUSED(installed);
    grid->setProperty("istCalendar", true);
}

IstCalendarAccessible::IstCalendarAccessible(QTableView *grid, IstCalendarView *calendar)
    : QAccessibleWidget(grid, QAccessible::Table)
    , m_calendar(calendar)
{
}

IstCalendarAccessible::~IstCalendarAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
}

QTableView *IstCalendarAccessible::grid() const
{
    return static_cast<QTableView *>(widget());
}

QString IstCalendarAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return QLocale().standaloneMonthName(m_calendar->monthShown()) + QLatin1Char(' ')
               + QString::number(m_calendar->yearShown());
    return QAccessibleWidget::text(t);
}

QString IstCalendarAccessible::weekday(int column) const
{
    const int day = (int(m_calendar->firstDayOfWeek()) - 1 + column) % calendarDays + 1;
    return QLocale().dayName(day, QLocale::LongFormat);
}

QDate IstCalendarAccessible::dateAt(int row, int column) const
{
    const QAbstractItemModel *model = grid()->model();
    if (!model || row < 0 || row >= calendarWeeks || column < 0 || column >= calendarDays)
        return {};
    const int day = model->index(modelRow(row), column).data(Qt::DisplayRole).toInt();
    if (day <= 0)
        return {};
    // The first week may end the month before, the last two begin the month after.
    QDate month(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    if (row == 0 && day > calendarDays)
        month = month.addMonths(-1);
    else if (row >= calendarWeeks - 2 && day < 2 * calendarDays)
        month = month.addMonths(1);
    return QDate(month.year(), month.month(), day);
}

int IstCalendarAccessible::childCount() const
{
    return calendarDays * (calendarWeeks + 1);
}

QAccessibleInterface *IstCalendarAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return cachedCell(index / calendarDays - 1, index % calendarDays);
}

int IstCalendarAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *cell = dynamic_cast<const QAccessibleTableCellInterface *>(child);
    if (!cell || child->parent() != this)
        return -1;
    return (cell->rowIndex() + 1) * calendarDays + cell->columnIndex();
}

QAccessibleInterface *IstCalendarAccessible::childAt(int x, int y) const
{
    const QModelIndex index = grid()->indexAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? cachedCell(index.row() - 1, index.column()) : nullptr;
}

QAccessibleInterface *IstCalendarAccessible::focusChild() const
{
    const QModelIndex current = grid()->currentIndex();
    if (!grid()->hasFocus() || !current.isValid() || current.row() < 1)
        return nullptr;
    return cachedCell(current.row() - 1, current.column());
}

void *IstCalendarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface *IstCalendarAccessible::cachedCell(int row, int column) const
{
    if (row < -1 || row >= calendarWeeks || column < 0 || column >= calendarDays)
        return nullptr;
    const int key = (row + 1) * calendarDays + column;
    if (const auto found = m_cells.constFind(key); found != m_cells.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto *cell = new CalendarCellAccessible(const_cast<IstCalendarAccessible *>(this), row, column);
    m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface *IstCalendarAccessible::caption() const
{
    return nullptr;
}

QAccessibleInterface *IstCalendarAccessible::summary() const
{
    return nullptr;
}

QAccessibleInterface *IstCalendarAccessible::cellAt(int row, int column) const
{
    return row >= 0 ? cachedCell(row, column) : nullptr;
}

int IstCalendarAccessible::selectedCellCount() const
{
    return int(selectedCells().size());
}

QList<QAccessibleInterface *> IstCalendarAccessible::selectedCells() const
{
    for (int row = 0; row < calendarWeeks; ++row) {
        for (int column = 0; column < calendarDays; ++column) {
            if (dateAt(row, column) == m_calendar->selectedDate())
                return {cachedCell(row, column)};
        }
    }
    return {};
}

QString IstCalendarAccessible::columnDescription(int column) const
{
    return weekday(column);
}

QString IstCalendarAccessible::rowDescription(int) const
{
    return {};
}

int IstCalendarAccessible::selectedColumnCount() const
{
    return 0;
}

int IstCalendarAccessible::selectedRowCount() const
{
    return 0;
}

int IstCalendarAccessible::columnCount() const
{
    return calendarDays;
}

int IstCalendarAccessible::rowCount() const
{
    return calendarWeeks;
}

QList<int> IstCalendarAccessible::selectedColumns() const
{
    return {};
}

QList<int> IstCalendarAccessible::selectedRows() const
{
    return {};
}

bool IstCalendarAccessible::isColumnSelected(int) const
{
    return false;
}

bool IstCalendarAccessible::isRowSelected(int) const
{
    return false;
}

bool IstCalendarAccessible::selectRow(int)
{
    return false;
}

bool IstCalendarAccessible::selectColumn(int)
{
    return false;
}

bool IstCalendarAccessible::unselectRow(int)
{
    return false;
}

bool IstCalendarAccessible::unselectColumn(int)
{
    return false;
}

void IstCalendarAccessible::modelChange(QAccessibleTableModelChangeEvent *)
{
    // The cells read their dates when asked: another month needs no new ones.
}
