#pragma once

#include "core/common/request_generation.h"
#include "core/customer/customer_repository.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AuthController;

// The state behind the customers screen: the first page of customers with its total, the search
// text, a loading flag and an error text. Emits changed() after every change.
class CustomerController : public QObject {
    Q_OBJECT
public:
    CustomerController(CustomerRepository repository, AuthController &auth, QObject *parent = nullptr);

    bool isLoading() const { return m_loading; }
    std::optional<QString> error() const { return m_error; }
    const QList<Customer> &customers() const { return m_customers; }
    qint64 total() const { return m_total; }
    QString query() const { return m_query; }

    // Fetches the list for query(). Never raises. Only the latest of overlapping loads applies
    // its reply and clears the loading flag; a failure keeps the list shown before.
    QCoro::Task<> load();
    // The text as given (the screen trims it); empty sends no search key.
    QCoro::Task<> search(QString text);

    // True on success, after the reload; false with error() set. Never raise.
    QCoro::Task<bool> createCustomer(CustomerInput input);
    QCoro::Task<bool> updateCustomer(QString customerId, CustomerInput input);
    QCoro::Task<bool> deleteCustomer(QString customerId);

Q_SIGNALS:
    void changed();

private:
    using Request = std::function<QCoro::Task<>(QString token)>;
    QCoro::Task<bool> mutate(Request request);

    CustomerRepository m_repository;
    AuthController &m_auth;

    RequestGeneration m_loads;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<Customer> m_customers;
    qint64 m_total = 0;
    QString m_query;
};
