#pragma once

#include <QString>

class AppTheme;
class QBoxLayout;
class QWidget;

// A report body's section heading in the title-medium style and, when caption is not empty, a
// small muted caption 4 px under it; then gapBelow before what follows.
void addReportSectionHeading(QBoxLayout *column, const AppTheme &theme, const QString &heading,
                             const QString &caption, int gapBelow, QWidget *parent);

// A report body's remark in the body-small style and the muted colour.
void addReportRemark(QBoxLayout *column, const AppTheme &theme, const QString &text, QWidget *parent);
