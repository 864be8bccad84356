#pragma once

#include <QWidget>
#include <qcorotask.h>

#include <optional>

// The page of one saved purchase. Its details arrive here later; for now the page says so, so
// that every way in (the purchases list, a supplier's ledger) already leads to it.
class PurchaseDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseDetailScreen(QString purchaseId, QWidget *parent = nullptr);

    QString purchaseId() const { return m_purchaseId; }
    // Whether the member may change purchases, read when the page is first shown.
    std::optional<bool> canManage() const { return m_canManage; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_purchaseId;
    std::optional<bool> m_canManage;
};

// Pushes the purchase's page in a store scope holding the caller's store controller; completes
// when the page has closed.
QCoro::Task<> openPurchaseDetailScreen(const QWidget *context, QString purchaseId);
