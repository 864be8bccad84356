#pragma once

#include "core/billing/bill_models.h"

#include <QPointer>
#include <QWidget>

class AppTheme;
class QLabel;
class QToolButton;
class QuotationCartController;
class SyncedTextField;

// One line of a quotation-type cart: the product name, "Qty" and "Disc %" fields that edit the
// line as typed, the line amount and a remove button. A row belongs to one product; the page
// moves it when lines above it go, so what is typed stays with its own line.
class QuotationCartRow : public QWidget {
    Q_OBJECT
public:
    QuotationCartRow(const AppTheme &theme, QuotationCartController &controller, QWidget *parent = nullptr);

    // The line's place in the cart and its values; fields with the focus keep what is typed.
    void setLine(int index, const CartLine &line);
    void setEditable(bool editable);

    SyncedTextField *quantityField() const { return m_quantity; }
    SyncedTextField *discountField() const { return m_discount; }

private:
    QPointer<QuotationCartController> m_controller;
    int m_index = -1;
    QLabel *m_name;
    SyncedTextField *m_quantity;
    SyncedTextField *m_discount;
    QLabel *m_amount;
    QToolButton *m_remove;
};
