#pragma once

#include <QString>

#include <qcorotask.h>

class QWidget;
class StoreSession;

// The purchases section.
QWidget *makePurchasesListScreen(const StoreSession &session);

// Pushes the purchase's page in a store scope of its own; completes when the page has closed.
QCoro::Task<> openPurchaseDetailScreen(const QWidget *context, const StoreSession &session, QString purchaseId);
