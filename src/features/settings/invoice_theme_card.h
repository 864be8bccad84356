#pragma once

#include "core/invoice/invoice_theme.h"

#include <QAbstractButton>

class AppTheme;
class QLabel;

// One design to choose: its miniature, name and the trades it suits; the chosen one has a 2 px
// primary border, a faint primary fill and a check. The designs of one parent are one choice:
// radio buttons to a screen reader, the chosen one checked, and the arrows move the choice.
class InvoiceThemeCard : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 168;
    static constexpr int kInset = 8;
    static constexpr int kCornerRadius = 12;

    InvoiceThemeCard(const AppTheme &theme, InvoiceTheme invoiceTheme, QWidget *parent = nullptr);

    InvoiceTheme invoiceTheme() const { return m_invoiceTheme; }
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    InvoiceTheme m_invoiceTheme;
    QColor m_primary;
    QColor m_outline;
    QLabel *m_check = nullptr;
};
