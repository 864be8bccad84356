#include "core/reports/report_pdf.h"

#include "core/common/date_text.h"
#include "core/common/ist_time.h"

QString reportPdfPeriodText(const QDateTime &from, const QDateTime &to)
{
    return paddedDateText(istDate(from)) + QStringLiteral(" to ") + paddedDateText(istDate(to));
}

QByteArray renderReportPdf(PdfKit &kit, const QString &title, const QDateTime &from, const QDateTime &to,
                           std::vector<PdfElement> content)
{
    return renderReportPdf(kit, title, reportPdfPeriodText(from, to), std::move(content));
}

QByteArray renderReportPdf(PdfKit &kit, const QString &title, const QString &subtitle,
                           std::vector<PdfElement> content)
{
    content.insert(content.begin(), kit.header(title, subtitle));
    kit.document().addFlow(
        {.format = PdfPageFormat::a4().withMargin(32), .content = std::move(content), .footer = kit.footer()});
    return kit.document().save();
}
