#pragma once

#include "features/billing/billing_services_scope.h"

#include <QString>

#include <qcorotask.h>

class QWidget;

// The bills section.
QWidget *makeBillsListScreen();

// Pushes the bill's page in a store scope holding the caller's store controller; completes when
// the page has closed.
QCoro::Task<> openBillDetailScreen(const QWidget *context, QString billId);
