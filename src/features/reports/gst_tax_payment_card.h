#pragma once

#include "core/reports/gst_return_figures.h"

#include <QFrame>

class AppTheme;
class ReportTable;

// A return's payment-of-tax card: per head, in the order IGST, CGST, SGST, Cess, the tax payable,
// the credit available and the back-end's net. No total row: heads are never added up.
class GstTaxPaymentCard : public QFrame {
    Q_OBJECT
public:
    GstTaxPaymentCard(const AppTheme &theme, const QString &accessibleName, QWidget *parent = nullptr);

    void setHeads(const GstReturnHeads &heads);
    ReportTable *table() const { return m_table; }

private:
    ReportTable *m_table;
};
