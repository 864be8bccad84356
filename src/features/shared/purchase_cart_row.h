#pragma once

#include "core/purchases/purchase_cart_controller.h"
#include "core/purchases/purchase_models.h"

#include <QWidget>

#include <array>

class AppTheme;
class QLabel;
class QToolButton;
class SyncedTextField;

// One line of a purchase or purchase-order cart: the product's name, its quantity, rate and
// three GST percentages as editable fields, the estimated total and a remove button. A field
// whose text is not a number, or whose value may not be sent, is marked and named under the row.
class PurchaseCartRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNameWidth = 160;
    static constexpr int kQuantityWidth = 68;
    static constexpr int kRateWidth = 88;
    static constexpr int kPercentWidth = 68;
    static constexpr int kTotalWidth = 84;

    PurchaseCartRow(const AppTheme &theme, const PurchaseCartLine &line, QWidget *parent = nullptr);

    QString productId() const { return m_productId; }
    SyncedTextField *field(PurchaseLineField field) const { return m_fields[std::size_t(field)]; }
    QLabel *totalLabel() const { return m_total; }
    QToolButton *removeButton() const { return m_remove; }

    // The values of the cart's line at index, and which fields the cart holds as not a number
    // or refuses to send.
    void showLine(int index, const PurchaseCartController &cart);

Q_SIGNALS:
    void fieldEdited(PurchaseLineField field, const QString &text);
    void removeRequested();

private:
    QString m_productId;
    std::array<SyncedTextField *, 5> m_fields{};
    QLabel *m_total;
    QToolButton *m_remove;
    QLabel *m_problem;
};
