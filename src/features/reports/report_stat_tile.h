#pragma once

#include <QWidget>

class AppTheme;
class QLabel;

// One total of a report's summary: the label over the value. An emphasised tile shows its value
// larger and in the primary colour.
class ReportStatTile : public QWidget {
    Q_OBJECT
public:
    ReportStatTile(const AppTheme &theme, const QString &label, bool emphasised, QWidget *parent = nullptr);

    // The value, already formatted.
    void setValue(const QString &text);
    QLabel *valueLabel() const { return m_value; }

private:
    QLabel *m_value;
};
