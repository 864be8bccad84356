#pragma once

#include "core/api/json.h"

#include <QByteArray>
#include <QString>

struct ExportTable;

// A dataset's PDF: A4 landscape with 32 pt margins, the kit's header (the title over the
// subtitle), every row of the table in the kit's striped table at 8 pt, header row repeated on
// each page, and "Page n of N" at the foot. Raises PdfError.
QByteArray buildSimpleTablePdf(const QString &subtitle, const ExportTable &table, const QString &title);

// One cell's text: null empty, booleans "Yes"/"No", decimals with two places ("12.50", never
// "-0.00"), whole numbers and texts as they are, arrays and objects as compact JSON.
QString exportCellText(const Json &cell);
