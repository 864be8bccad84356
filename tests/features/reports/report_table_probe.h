#pragma once

#include "features/reports/report_summary_card.h"
#include "features/reports/report_table.h"
#include "features/reports/report_table_model.h"
#include "features/shared/report_stat_tile.h"

#include <QLabel>
#include <QStringList>

// What a report screen shows, read the way the report screen tests compare it.

// The display texts of one row of a report table.
inline QStringList reportRowTexts(const ReportTable *table, int row)
{
    QStringList texts;
    const ReportTableModel *model = table->model();
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->index(row, column).data().toString();
    return texts;
}

inline QStringList reportHeaders(const ReportTable *table)
{
    QStringList headers;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        headers << table->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    return headers;
}

// The values of a summary card's tiles, in order.
inline QStringList reportTileValues(const ReportSummaryCard *card)
{
    QStringList values;
    for (const ReportStatTile *tile : card->tiles())
        values << tile->valueLabel()->text();
    return values;
}

// The texts of the labels that would show with the screen.
inline QStringList reportVisibleLabels(const QWidget *screen)
{
    QStringList shown;
    for (QLabel *label : screen->findChildren<QLabel *>()) {
        if (label->isVisibleTo(screen))
            shown << label->text();
    }
    return shown;
}
