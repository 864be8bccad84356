#pragma once

#include "core/pdf/pdf_kit.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

// The period line of a report PDF: the reply's own first and last instants as IST dates,
// "01/04/2025 to 30/04/2025".
QString reportPdfPeriodText(const QDateTime &from, const QDateTime &to);

// A report's PDF: A4 portrait with 32 pt margins, the kit's header (the title over the reply's
// period), then content, and "Page n of N" at the foot of every page. Raises PdfError.
QByteArray renderReportPdf(PdfKit &kit, const QString &title, const QDateTime &from, const QDateTime &to,
                           std::vector<PdfElement> content);

// The same page with a subtitle of the report's own ("Cash · 01/04/2025 to 30/04/2025").
QByteArray renderReportPdf(PdfKit &kit, const QString &title, const QString &subtitle,
                           std::vector<PdfElement> content);
