#include "features/reports/report_table.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int reportTableRowHeight = 40;

} // namespace

ReportTable::ReportTable(const AppTheme &theme, QList<ReportColumn> columns, QString emptyText, QWidget *parent)
    : QWidget(parent)
    , m_model(new ReportTableModel(theme, std::move(columns), this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("reportTableView"));
    m_view->setModel(m_model);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setFocusPolicy(Qt::TabFocus);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(reportTableRowHeight);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view->horizontalHeader()->setStretchLastSection(false);
    m_view->horizontalHeader()->setMinimumSectionSize(96);
    m_view->horizontalHeader()->setFixedHeight(reportTableRowHeight + 4);
    m_view->setAlternatingRowColors(false);
    column->addWidget(m_view);

    m_empty = createLabel(std::move(emptyText), theme, {.role = AppTheme::BodySmall}, this);
    m_empty->setObjectName(QStringLiteral("reportTableEmpty"));
    column->addWidget(m_empty);
    setRows({});
}

void ReportTable::setRows(QList<ReportRow> rows)
{
    const bool empty = rows.isEmpty();
    m_model->setRows(std::move(rows));
    m_view->setVisible(!empty);
    m_empty->setVisible(empty);
    fitHeight();
}

void ReportTable::fitHeight()
{
    // Every row on the page, and room for the sideways scroll bar.
    const int rows = m_model->rowCount();
    m_view->setFixedHeight(m_view->horizontalHeader()->height() + rows * reportTableRowHeight +
                           m_view->horizontalScrollBar()->sizeHint().height() + 2 * m_view->frameWidth());
}

#include "moc_report_table.cpp"
