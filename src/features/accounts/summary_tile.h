#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class AppTheme;
class FigureStop;
class QLabel;

// One balance of the accounts overview: an icon, the label and the amount (in the error colour
// below zero). A stop of the keyboard, heard as "label: amount". With an action the whole tile
// reacts to a click, and to Return or Space.
class SummaryTile : public QWidget {
    Q_OBJECT
public:
    SummaryTile(const AppTheme &theme, const QString &label, const QString &icon, std::function<void()> onTap,
                QWidget *parent = nullptr);

    void setAmount(double amount);
    QString label() const { return m_label; }
    QLabel *amountLabel() const { return m_amount; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    std::function<void()> m_onTap;
    FigureStop *m_stop;
    QColor m_ring;
    QLabel *m_amount;
};
