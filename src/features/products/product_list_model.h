#pragma once

#include "core/products/product_controller.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>

// What a product card offers; the last three only with manage rights.
enum class ProductCardAction { StockHistory, Edit, Duplicate, Delete };

// A card's status pill: "Inactive", then "Negative stock" or else "Low stock".
enum class ProductBadge { Inactive, NegativeStock, LowStock };

// The product cards' data: one row per product in the controller's order, every text the card
// shows derived here, so the delegate only paints.
class ProductListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NameRole = Qt::DisplayRole,
        ProductIdRole = Qt::UserRole + 1,
        BadgesRole,    // QList<int> of ProductBadge, in order
        DetailsRole,   // "SKU … · HSN/SAC … · Category"
        PriceRole,     // "₹86.00"
        StockRole,     // "12 pcs in stock"
        ActionsRole,   // QList<int> of ProductCardAction, in order
        DeletingRole,  // the product's deletion is running
    };

    explicit ProductListModel(QObject *parent = nullptr);

    // Replaces every row: the products with their units and category labels.
    void setProducts(const QList<Product> &products, const QList<ProductUnit> &units,
                     const QList<CategoryOption> &categories);
    void setCanManage(bool canManage);
    void setDeleting(const QString &productId, bool deleting);

    const Product &product(int row) const { return m_products.at(row).product; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The product's id is "id": a list loaded again keeps its current row by it.
    QHash<int, QByteArray> roleNames() const override;

    static QString badgeText(ProductBadge badge);
    static QList<ProductBadge> badgesFor(const Product &product);
    static QString stockText(double quantity, const std::optional<QString> &unit);

private:
    struct Row {
        Product product;
        std::optional<QString> unitName;
        std::optional<QString> categoryLabel;
    };
    QList<Row> m_products;
    QSet<QString> m_deleting;
    bool m_canManage = false;
};
