#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class AppTheme;
class QLabel;

// A report's totals as plain lines of text in the title-small style, 24 px apart, flowing onto
// further lines 8 px apart when the window is narrow. The screen writes each line's text.
class ReportTotalLines : public QWidget {
    Q_OBJECT
public:
    // One line per object name, in order.
    ReportTotalLines(const AppTheme &theme, const QStringList &objectNames, QWidget *parent = nullptr);

    const QList<QLabel *> &lines() const { return m_lines; }

private:
    QList<QLabel *> m_lines;
};
