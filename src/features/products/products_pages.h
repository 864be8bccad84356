#pragma once

#include <QString>

class QWidget;

// The products section.
QWidget *makeProductsScreen();

// Pushes the "Products" page over context's window, the screen inside a store scope with the
// controller of context's scope (pages stand beside the shell).
void pushProductsPage(QWidget *context, QString baseUrl);
