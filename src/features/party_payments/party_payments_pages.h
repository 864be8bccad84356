#pragma once

class QWidget;

// The payments received from customers and made to suppliers outside any one document.
QWidget *makePaymentsInScreen();
QWidget *makePaymentsOutScreen();
