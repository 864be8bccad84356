#pragma once

#include <QColor>
#include <QWidget>

class AppTheme;
class QLabel;

// One figure of a report in its own outlined box, at least 140 px wide: the label over the value,
// the value bold in the given text colour.
class ReportStatCard : public QWidget {
    Q_OBJECT
public:
    ReportStatCard(const AppTheme &theme, const QString &label, const QColor &valueColor, QWidget *parent = nullptr);

    // The value, already formatted.
    void setValue(const QString &text);

    QLabel *labelText() const { return m_label; }
    QLabel *valueLabel() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
    QLabel *m_value;
    QColor m_border;
};
