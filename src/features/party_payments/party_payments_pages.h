#pragma once

class QWidget;
class StoreSession;

// The payments received from customers and made to suppliers outside any one document.
QWidget *makePaymentsInScreen(const StoreSession &session);
QWidget *makePaymentsOutScreen(const StoreSession &session);
