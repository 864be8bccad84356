#pragma once

#include "core/purchases/purchase_models.h"

#include <QWidget>

#include <functional>

class AppTheme;
class QLabel;
class QToolButton;

// One purchase order of the list: its reference (or supplier) as the title, "Supplier · ₹… ·
// 5/3/2025 · Pending" below, and for a pending order the convert and delete buttons it was given.
// A converted one shows a check alone. Tapping the card does nothing: an order has no page.
class PurchaseOrderCard : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // onConvert and onDelete are left out (empty) for members without manage rights.
    PurchaseOrderCard(const AppTheme &theme, const PurchaseListItem &order, Action onConvert, Action onDelete,
                      QWidget *parent = nullptr);

    // The name an order goes by in its card and dialogs: its reference, else its supplier.
    static QString titleOf(const PurchaseListItem &order);

    // While the order's conversion or deletion runs.
    void setBusy(bool busy);

    QLabel *subtitle() const { return m_subtitle; }
    QToolButton *convertButton() const { return m_convert; }
    QToolButton *deleteButton() const { return m_delete; }

private:
    QToolButton *addButton(const QString &icon, const QString &name, const QString &toolTip, const QColor &color,
                           Action action);

    QWidget *m_content;
    QLabel *m_subtitle = nullptr;
    QToolButton *m_convert = nullptr;
    QToolButton *m_delete = nullptr;
};
