#pragma once

#include "core/common/request_generation.h"
#include "core/products/product_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class AppTextField;
class AppTheme;
class AuthController;
class CircularProgressIndicator;
class QLabel;
class QListWidget;
class QStackedLayout;
class StoreSession;

// "Connect to a product": searches the products as the user types (every change, no delay) and
// lists those without a barcode; Arrow Up and Down move the highlight, Enter picks it. Only the
// reply to the latest text is shown, and a failed search says so instead of "nothing found".
// Closes with the picked product's id.
class ProductPickerDialog : public QWidget {
    Q_OBJECT
public:
    ProductPickerDialog(const StoreSession &session, const AppTheme &theme, QWidget *parent = nullptr);

    const QList<Product> &results() const { return m_results; }
    int highlighted() const { return m_highlighted; }
    bool isLoading() const { return m_loading; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> search(QString text);
    void startSearch(const QString &text);
    void refresh();
    void pick(int row);

    AuthController &m_auth;
    ProductRepository m_repository;
    RequestGeneration m_searches;
    QList<Product> m_results;
    bool m_loading = false;
    bool m_failed = false;
    int m_highlighted = 0;

    AppTextField *m_search;
    QStackedLayout *m_body;
    CircularProgressIndicator *m_spinner;
    QLabel *m_empty;
    QListWidget *m_list;
};

// Opens the picker over context; the picked product's id, or nothing.
QCoro::Task<std::optional<QString>> pickProductWithoutBarcode(const QWidget *context, const StoreSession &session);
