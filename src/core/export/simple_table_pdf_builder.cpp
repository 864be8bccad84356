#include "core/export/simple_table_pdf_builder.h"

#include "core/common/number_format.h"
#include "core/export/export_table.h"
#include "core/pdf/pdf_kit.h"

QString exportCellText(const Json &cell)
{
    if (cell.is_null())
        return {};
    if (cell.is_boolean())
        return cell.get<bool>() ? QStringLiteral("Yes") : QStringLiteral("No");
    if (cell.is_number_float())
        return formatDecimal(cell.get<double>(), 2);
    if (cell.is_string())
        return QString::fromStdString(cell.get<std::string>());
    return QString::fromUtf8(serializeJson(cell));
}

QByteArray buildSimpleTablePdf(const QString &subtitle, const ExportTable &table, const QString &title)
{
    PdfKit kit = PdfKit::create();
    std::vector<QStringList> rows;
    rows.reserve(static_cast<std::size_t>(table.rows.size()));
    for (const QList<Json> &row : table.rows) {
        // The table's columns are its headers: a short row gets empty cells, so every row lines up.
        QStringList cells;
        cells.reserve(table.headers.size());
        for (qsizetype c = 0; c < table.headers.size(); ++c)
            cells.append(c < row.size() ? exportCellText(row[c]) : QString());
        rows.push_back(std::move(cells));
    }
    std::vector<PdfElement> content;
    content.push_back(kit.header(title, subtitle));
    content.push_back(kit.table(table.headers, rows, {}, 8));
    kit.document().addFlow({.format = PdfPageFormat::a4().landscape().withMargin(32),
                            .content = std::move(content),
                            .footer = kit.footer()});
    return kit.document().save();
}
