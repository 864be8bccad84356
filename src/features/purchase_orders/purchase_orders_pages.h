#pragma once

class QWidget;
class StoreSession;

// The purchase orders section.
QWidget *makePurchaseOrdersScreen(const StoreSession &session);
