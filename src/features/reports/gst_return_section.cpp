#include "features/reports/gst_return_section.h"

#include "core/common/number_format.h"
#include "features/reports/report_note_box.h"
#include "ui/widgets/label_factory.h"

#include <QLabel>
#include <QVBoxLayout>

void addGstReturnSection(QVBoxLayout *column, const AppTheme &theme, const QString &title, const QString &caption,
                         QWidget *content)
{
    QWidget *parent = column->parentWidget();
    if (column->count() > 0)
        column->addSpacing(32);
    column->addWidget(createLabel(title, theme, {.role = AppTheme::TitleMedium}, parent));
    if (!caption.isEmpty()) {
        column->addSpacing(4);
        column->addWidget(createLabel(caption, theme, {.role = AppTheme::BodySmall}, parent));
    }
    column->addSpacing(8);
    column->addWidget(content);
}

ReportNoteBox *addGstReportNote(QVBoxLayout *column, const AppTheme &theme, int above, int below,
                                const QString &objectName)
{
    // The note and its gaps stand in a holder of their own, so that hiding it leaves no gap.
    auto *holder = new QWidget(column->parentWidget());
    auto *stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, above, 0, below);
    stack->setSpacing(0);
    auto *note = new ReportNoteBox(theme, QString(), ReportNoteBox::Tone::scope, holder);
    note->setObjectName(objectName);
    stack->addWidget(note);
    holder->hide();
    column->addWidget(holder);
    return note;
}

void showGstReportNote(ReportNoteBox *note, const std::optional<QString> &text)
{
    if (text)
        note->textLabel()->setText(*text);
    note->parentWidget()->setVisible(text.has_value());
}

ReportNoteBox *addLeftOutBillsNote(QVBoxLayout *column, const AppTheme &theme, int above, int below)
{
    return addGstReportNote(column, theme, above, below, QStringLiteral("gstLeftOutBillsNote"));
}

void showLeftOutBills(ReportNoteBox *note, const std::optional<GstLeftOutBills> &leftOut)
{
    showGstReportNote(note, leftOut ? std::optional(leftOut->text(formatMoney)) : std::nullopt);
}
