#pragma once

#include <QWidget>

#include <functional>

class AppTheme;
class QLabel;

// One balance of the accounts overview: an icon, the label and the amount (in the error colour
// below zero). With an action the whole tile reacts to a click.
class SummaryTile : public QWidget {
    Q_OBJECT
public:
    SummaryTile(const AppTheme &theme, const QString &label, const QString &icon, std::function<void()> onTap,
                QWidget *parent = nullptr);

    void setAmount(double amount);
    QString label() const { return m_label; }
    QLabel *amountLabel() const { return m_amount; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_label;
    std::function<void()> m_onTap;
    QLabel *m_amount;
};
