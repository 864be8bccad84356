#include "features/customers/customer_list_model.h"

namespace {

QString subtitleOf(const Customer &customer)
{
    QStringList parts;
    for (const std::optional<QString> &part : {customer.phone, customer.email}) {
        if (part && !part->isEmpty())
            parts.append(*part);
    }
    return parts.join(QStringLiteral(" · "));
}

} // namespace

CustomerListModel::CustomerListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void CustomerListModel::setCustomers(QList<Customer> customers)
{
    beginResetModel();
    m_customers = std::move(customers);
    endResetModel();
}

int CustomerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_customers.size());
}

QVariant CustomerListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Customer &customer = m_customers.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return customer.name;
    case SubtitleRole:
        return subtitleOf(customer);
    default:
        return {};
    }
}

QHash<int, QByteArray> CustomerListModel::roleNames() const
{
    return {{NameRole, "name"}, {SubtitleRole, "subtitle"}};
}
