#pragma once

#include "core/reports/gst_return_figures.h"

#include <QString>

#include <optional>

class AppTheme;
class QVBoxLayout;
class QWidget;
class ReportNoteBox;

// One numbered table of a GST return's body: the title, the caption under it when there is one,
// then the content; sections after the first stand 32 below the one before.
void addGstReturnSection(QVBoxLayout *column, const AppTheme &theme, const QString &title, const QString &caption,
                         QWidget *content);

// A scope note added to column with the gaps given above and below it, and hidden with them until
// showGstReportNote() has its text.
ReportNoteBox *addGstReportNote(QVBoxLayout *column, const AppTheme &theme, int above, int below,
                                const QString &objectName);
// Shows the note with text, or hides it (and its gap) when there is none.
void showGstReportNote(ReportNoteBox *note, const std::optional<QString> &text);

// The note on the bills a GST report leaves out ("Without GST" and reverse charge).
ReportNoteBox *addLeftOutBillsNote(QVBoxLayout *column, const AppTheme &theme, int above, int below);
// Shows the note with its sentence, or hides it when the reply did not say.
void showLeftOutBills(ReportNoteBox *note, const std::optional<GstLeftOutBills> &leftOut);
