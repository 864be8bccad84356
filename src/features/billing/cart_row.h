#pragma once

#include <QFrame>

#include <array>

class AppTheme;
class BillingController;
class QLabel;
class QToolButton;
class SyncedTextField;

// One cart line of the bill form: its name, its amount before tax and its fields (quantity,
// price, discount and the tax rates). The row is keyed by its product and bound to the line's
// index; every edit goes straight to the controller, and the row updates its own amount, so
// typing into one row touches no other.
class CartRow : public QFrame {
    Q_OBJECT
public:
    CartRow(const AppTheme &theme, BillingController &controller, int index, QWidget *parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // Takes the line's values (fields the user is typing into keep their text), its shown rates
    // and whether the tax fields stand.
    void sync();

    enum Field { Quantity, Price, Discount, Cgst, Sgst, Igst, Cess, FieldCount };
    SyncedTextField *field(Field field) const { return m_fields[field]; }
    QLabel *amountLabel() const { return m_amount; }
    QToolButton *removeButton() const { return m_remove; }

    // Puts the row's controls into the focus chain after `previous`, in their order on screen.
    void placeInFocusChainAfter(QWidget *previous);
    QWidget *lastInFocusChain() const;

private:
    void onEdited(Field field, const QString &text);
    void refreshAmount();

    BillingController &m_controller;
    int m_index;
    QLabel *m_name = nullptr;
    QLabel *m_amount = nullptr;
    QToolButton *m_remove = nullptr;
    std::array<SyncedTextField *, FieldCount> m_fields{};
};
