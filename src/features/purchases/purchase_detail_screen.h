#pragma once

#include <QWidget>
#include <qcorotask.h>

// The page of one saved purchase. Its details arrive here later; for now the page says so, so
// that every way in (the purchases list, a supplier's ledger) already leads to it.
class PurchaseDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseDetailScreen(QString purchaseId, QWidget *parent = nullptr);

    QString purchaseId() const { return m_purchaseId; }

private:
    QString m_purchaseId;
};

// Pushes the purchase's page in a store scope holding the caller's store controller; completes
// when the page has closed.
QCoro::Task<> openPurchaseDetailScreen(const QWidget *context, QString purchaseId);
