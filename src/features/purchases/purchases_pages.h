#pragma once

#include <QString>

#include <qcorotask.h>

class QWidget;

// The purchases section.
QWidget *makePurchasesListScreen();

// Pushes the purchase's page in a store scope holding the caller's store controller; completes
// when the page has closed.
QCoro::Task<> openPurchaseDetailScreen(const QWidget *context, QString purchaseId);
