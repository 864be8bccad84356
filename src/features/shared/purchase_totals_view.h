#pragma once

#include "core/purchases/purchase_models.h"

#include <QWidget>

#include <optional>

class AppTheme;
class QFrame;
class QLabel;
class QProgressBar;

// The totals of a purchase or purchase-order cart: the back-end's figures row by row when a
// preview is held (a thin bar under them while a newer one is on its way), otherwise one line
// with the estimate, or "Calculating…" while the first preview runs.
class PurchaseTotalsView : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseTotalsView(const AppTheme &theme, QWidget *parent = nullptr);

    void setFigures(const std::optional<PurchasePreview> &preview, double estimatedGrandTotal, bool previewLoading);

    QLabel *estimateLabel() const { return m_estimate; }
    // The amount text of a row ("Subtotal", "CGST", "SGST", "IGST", "Grand total"); null when the
    // row is not shown.
    QLabel *amountOf(const QString &label) const;

private:
    void addRow(const AppTheme &theme, const QString &label, bool strong);

    QLabel *m_estimate;
    QFrame *m_box;
    QProgressBar *m_refreshing;
    QList<QWidget *> m_rows;
    QList<QLabel *> m_amounts;
};
