#pragma once

#include "core/customer/customer_models.h"

#include <QAbstractListModel>
#include <QList>

// The customers of the list screen, one row each, in the controller's order.
class CustomerListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        // The phone and the e-mail, those that are not empty, joined by " · ".
        SubtitleRole,
    };

    explicit CustomerListModel(QObject *parent = nullptr);

    // Replaces every row.
    void setCustomers(QList<Customer> customers);
    const QList<Customer> &customers() const { return m_customers; }
    const Customer &customerAt(int row) const { return m_customers.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Customer> m_customers;
};
