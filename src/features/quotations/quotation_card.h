#pragma once

#include "core/billing/bill_models.h"

#include <QWidget>

#include <functional>

class AppTheme;
class QToolButton;

// One document of a quotation-type list: its number, its customer ("Walk-in" without one) and
// day, "₹1180.00 · Pending" or "· Converted to a bill", "View / share" always, and for a pending document "Convert to bill" and delete when
// the member may change the collection. A converted one shows a check instead.
class QuotationCard : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // onConvert and onDelete are left out (empty) for members without manage rights.
    QuotationCard(const AppTheme &theme, const Bill &document, Action onView, Action onConvert, Action onDelete,
                  QWidget *parent = nullptr);

    // While the document's conversion or deletion runs.
    void setBusy(bool busy);

private:
    QToolButton *addButton(const QString &icon, const QString &name, const QString &toolTip, const QColor &color,
                           Action action);

    QWidget *m_content;
    QToolButton *m_convert = nullptr;
    QToolButton *m_delete = nullptr;
};
