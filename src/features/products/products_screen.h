#pragma once

#include "features/import/import_pages.h"
#include "core/products/product_controller.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class ListPage;
class OrganizationController;
class ProductCardDelegate;
class ProductListModel;
class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;
class StoreSession;
enum class ProductCardAction;

// The product list: a header with the back-end's count, a search on Enter by name or SKU, a
// category filter, and one card per product with its price, stock and badges, page after page as
// the list scrolls. Members with manage rights on products add, edit, duplicate, delete and
// bulk-import; everyone can read a product's stock history and GST rate. Loads when first shown.
class ProductsScreen : public QWidget {
    Q_OBJECT
public:

    explicit ProductsScreen(const StoreSession &session, ImportOpener importOpener = {}, QWidget *parent = nullptr);

    ProductController *controller() const { return m_controller; }
    ProductListModel *model() const { return m_model; }
    QListView *listView() const { return m_list; }
    ProductCardDelegate *delegate() const { return m_delegate; }

private:
    void refresh();
    void refreshFilter();
    void triggerAction(int row, ProductCardAction action);
    QCoro::Task<> confirmDelete(Product product);
    QCoro::Task<> showStockHistory(Product product);
    QCoro::Task<> showForm(std::optional<Product> editing, std::optional<Product> duplicateFrom);
    QCoro::Task<> showImportSheet();
    void showErrorIfAny();

    const StoreSession &m_session;
    ImportOpener m_importOpener;
    ProductController *m_controller;
    QPointer<OrganizationController> m_organization;
    bool m_canManage = false;
    // What the model was last filled from; equal lists cost nothing to compare.
    QList<Product> m_shownProducts;
    QList<ProductUnit> m_shownUnits;
    QList<CategoryOption> m_shownOptions;
    QList<CategoryOption> m_filterOptions;

    ListPage *m_page;
    QPushButton *m_import;
    QPushButton *m_add;
    QLineEdit *m_search;
    QComboBox *m_filter;
    QListView *m_list;
    ProductListModel *m_model;
    ProductCardDelegate *m_delegate;
};
