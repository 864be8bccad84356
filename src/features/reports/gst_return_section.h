#pragma once

#include <QString>

class AppTheme;
class QVBoxLayout;
class QWidget;

// One numbered table of a GST return's body: the title, the caption under it when there is one,
// then the content; sections after the first stand 32 below the one before.
void addGstReturnSection(QVBoxLayout *column, const AppTheme &theme, const QString &title, const QString &caption,
                         QWidget *content);
