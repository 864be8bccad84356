#pragma once

class QWidget;

// The purchase orders section.
QWidget *makePurchaseOrdersScreen();
