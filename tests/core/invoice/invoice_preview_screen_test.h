#pragma once

#include <QObject>

// The invoice preview page: which payload it fetches, what it shows while and after loading,
// and what Print and Share hand on.
class InvoicePreviewScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fetchesFromTheRightFamily_data();
    void fetchesFromTheRightFamily();
    void failuresShowTheirText_data();
    void failuresShowTheirText();
    void loadedInvoicePrintsAndShares();
};
