#pragma once

#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

// One column of a report table: its header, whether it holds numbers (right-aligned), the widest
// its text is measured (0: no limit) for a column whose cells cut their own text, and whether its
// text is part of what a row is called (an invoice's number and its rate, say); when no column
// says so, a row is called by its first cell.
struct ReportColumn {
    QString header;
    bool numeric = false;
    int textWidthLimit = 0;
    bool namesRow = false;
};

// One cell: its text, its colour among the theme's, and its weight (semiBold: between regular
// and bold, for a figure that should stand out in its row without reading as a total).
struct ReportCell {
    QString text;
    TextColor color = TextColor::Role;
    bool bold = false;
    bool semiBold = false;
    // A 16 px icon before the text, in the cell's colour, and what it means for a screen reader.
    QString icon{};
    AppIcons::Style iconStyle = AppIcons::Style::Filled;
    QString iconMeaning{};
};

using ReportRow = QList<ReportCell>;

// The rows of a report table as a model: a cell per column, read-only.
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ReportTableModel(const AppTheme &theme, QList<ReportColumn> columns, QObject *parent = nullptr);

    void setRows(QList<ReportRow> rows);
    // New header texts, in column order (a report whose wording follows what it shows).
    void setHeaders(const QStringList &headers);
    const ReportColumn &column(int index) const { return m_columns.at(index); }
    // Names for the rows, in order, for a table whose cells do not say what a row is (a return's
    // one-row table under its heading); a row without one is called by its cells.
    void setRowNames(QStringList names);
    // What a row is called, as a screen reader hears it before each of its figures: its given
    // name, else the texts of the columns that name rows joined by ", " (empty ones left out),
    // else its first cell's. It is also the row's vertical header text, which no table shows.
    QString rowName(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const AppTheme &m_theme;
    QList<ReportColumn> m_columns;
    QList<ReportRow> m_rows;
    QStringList m_rowNames;
};
