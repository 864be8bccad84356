#pragma once

class QWidget;
class StoreSession;

// The products section.
QWidget *makeProductsScreen(const StoreSession &session);

// Pushes the "Products" page over context's window, the screen in a store scope of its own.
void pushProductsPage(QWidget *context, const StoreSession &session);
