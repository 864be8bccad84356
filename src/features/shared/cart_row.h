#pragma once

#include <QFrame>

#include <array>

class AppTheme;
class BillingController;
class CartEditor;
class QLabel;
class QToolButton;
class SyncedTextField;

// One cart line: its name, its amount before tax, a remove button and its fields. The bill form's
// row edits quantity, price, discount and the tax rates under the name; the row of a document
// priced later (a quotation and the like) edits only quantity and discount, on the name's line.
// The row is keyed by its product and bound to the line's index; every edit goes straight to the
// cart (text that is not a number is marked on the line, which keeps its value), and the row
// updates its own amount, so typing into one row touches no other.
class CartRow : public QFrame {
    Q_OBJECT
public:
    // The bill form's row.
    CartRow(const AppTheme &theme, BillingController &controller, int index, QWidget *parent = nullptr);
    // The short row: quantity and discount only.
    CartRow(const AppTheme &theme, CartEditor &cart, int index, QWidget *parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // Takes the line's values (fields the user is typing into keep their text), and on the bill
    // form its shown rates and whether the tax fields stand.
    void sync();
    // Fields and the remove button follow; a cart locked while it saves offers no edits.
    void setEditable(bool editable);

    enum Field { Quantity, Price, Discount, Cgst, Sgst, Igst, Cess, FieldCount };
    // None for a field the short row does not have.
    SyncedTextField *field(Field field) const { return m_fields[field]; }
    QLabel *amountLabel() const { return m_amount; }
    // Under the fields: why the line cannot be sent, while it cannot.
    QLabel *problemLabel() const { return m_problem; }
    QToolButton *removeButton() const { return m_remove; }
    // Puts the caret in the field the line's problem concerns; false when the line has none.
    bool focusProblem();

    // Puts the row's controls into the focus chain after `previous` in the order they are read:
    // the bill form's remove button (on the name's line) before its fields, the short row's after.
    void placeInFocusChainAfter(QWidget *previous);
    QWidget *lastInFocusChain() const;

private:
    CartRow(const AppTheme &theme, CartEditor &cart, BillingController *billing, int index, QWidget *parent);
    SyncedTextField *addField(const AppTheme &theme, Field field, int width);
    void onEdited(Field field, const QString &text);
    void refreshAmount();
    void refreshProblem();

    CartEditor &m_cart;
    BillingController *m_billing; // none on the short row
    int m_index;
    QLabel *m_name = nullptr;
    QLabel *m_amount = nullptr;
    QToolButton *m_remove = nullptr;
    QLabel *m_problem = nullptr;
    std::array<SyncedTextField *, FieldCount> m_fields{};
};
