#pragma once

#include <QString>

#include <qcorotask.h>

class QWidget;
class StoreSession;

// The bills section.
QWidget *makeBillsListScreen(const StoreSession &session);

// Pushes the bill's page in a store scope of its own; completes when the page has closed.
QCoro::Task<> openBillDetailScreen(const QWidget *context, const StoreSession &session, QString billId);

// Pushes the billing page with a new bill tab started; completes when the page has closed.
QCoro::Task<> openNewBillPage(const QWidget *context, const StoreSession &session);
