#pragma once

#include <QWidget>

class AppTheme;
class QLabel;

// A remark in a rounded box with an information icon: a report's scope note, or a warning
// tinted in the error colours.
class ReportNoteBox : public QWidget {
    Q_OBJECT
public:
    enum class Tone { scope, warning };

    ReportNoteBox(const AppTheme &theme, const QString &text, Tone tone, QWidget *parent = nullptr);

    QLabel *textLabel() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    int m_radius;
    QLabel *m_text;
};
