#pragma once

class QWidget;
class StoreSession;

// The invoices register section.
QWidget *makeInvoicesScreen(const StoreSession &session);
