#pragma once

#include "core/billing/bill_models.h"

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

// The loaded bills of the list and the ids the user selected. The selection is the user's, not
// the page's: it survives new rows, and ids of bills no longer shown stay selected.
class BillListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        InvoiceNumberRole,
        SubtitleRole,   // "Walk-in · 5/3/2025 · by Ravi"
        AmountTextRole, // "₹118.00"
        DueTextRole,    // "Due ₹18.00" (with what credit notes took off), or empty when nothing is due
        StatusRole,     // the wire value
        StatusTextRole, // "Paid", "Partially paid", "Partly credited"…
        SelectedRole,
    };

    explicit BillListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Bill> &bills() const { return m_bills; }
    void setBills(QList<Bill> bills);
    // The rows of a next page, below those shown.
    void appendBills(QList<Bill> bills);
    Bill billAt(int row) const { return m_bills.at(row); }

    // In the order they were selected.
    const QStringList &selectedIds() const { return m_selected; }
    bool isSelected(const QString &id) const { return m_selected.contains(id); }
    void setSelected(const QString &id, bool selected);
    // Every loaded bill is selected (false with no rows).
    bool allLoadedSelected() const;
    // Adds or removes the loaded bills' ids; other selected ids stay.
    void setLoadedSelected(bool selected);
    void clearSelection();

Q_SIGNALS:
    void selectionChanged();

private:
    void selectionEdited();

    QList<Bill> m_bills;
    QStringList m_selected;
};
