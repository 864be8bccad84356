#pragma once

#include "features/reports/report_note_box.h"

#include <QString>
#include <QStringList>

#include <optional>

class AppTheme;
class QVBoxLayout;
class QWidget;

// One numbered table of a GST return's body: the title, the caption under it when there is one,
// then the content; sections after the first stand 32 below the one before.
void addGstReturnSection(QVBoxLayout *column, const AppTheme &theme, const QString &title, const QString &caption,
                         QWidget *content);

// A note added to column with the gaps given above and below it, and hidden with them until
// showGstReportNote() has its text.
ReportNoteBox *addGstReportNote(QVBoxLayout *column, const AppTheme &theme, int above, int below,
                                const QString &objectName, ReportNoteBox::Tone tone = ReportNoteBox::Tone::scope);
// Shows the note with text, or hides it (and its gap) when there is none.
void showGstReportNote(ReportNoteBox *note, const std::optional<QString> &text);
// Shows the note with one line each, or hides it when there are none.
void showGstReportNote(ReportNoteBox *note, const QStringList &lines);
