/*
 * Turns products, units and categories into rows and answers the list's questions about them by
 * role. setProducts looks up unit and category names once, so data only has to format what a row
 * already holds. Manage rights and running deletions are kept apart from the rows and survive a
 * reload. Changes to those two are announced for their own role alone, without a reset.
 */
#include "features/products/product_list_model.h"

#include "ui/widgets/painted_row_actions.h"

#include "core/common/number_format.h"

#include <QHash>

ProductListModel::ProductListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ProductListModel::setProducts(const QList<Product> &products, const QList<ProductUnit> &units,
                                   const QList<CategoryOption> &categories)
{
    // The first unit and option with an id win, as a linear search would find them.
    QHash<QString, QString> unitNames;
    // Inserting writes back the name already stored, if there is one: with u1 "pcs" followed by u1
    // "box", the second pass stores "pcs" again.
    for (const ProductUnit &unit : units)
        unitNames.insert(unit.id, unitNames.value(unit.id, unit.name));
    QHash<QString, QString> categoryLabels;
    for (const CategoryOption &option : categories)
        categoryLabels.insert(option.id, categoryLabels.value(option.id, option.label));

    beginResetModel();
    m_products.clear();
    m_products.reserve(products.size());
    for (const Product &product : products) {
        // Both names stay unset when the product has no id for them or the id is not in the lists;
        // the texts then leave that part out.
        Row row{product, std::nullopt, std::nullopt};
        if (product.unitId && unitNames.contains(*product.unitId))
            row.unitName = unitNames.value(*product.unitId);
        if (product.categoryId && categoryLabels.contains(*product.categoryId))
            row.categoryLabel = categoryLabels.value(*product.categoryId);
        m_products.append(std::move(row));
    }
    endResetModel();
}

void ProductListModel::setCanManage(bool canManage)
{
    // Screen refreshes call this with an unchanged value, which should not repaint every card.
    if (m_canManage == canManage)
        return;
    m_canManage = canManage;
    // An empty list has no last row: the range would end at row -1.
    if (!m_products.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_products.size()) - 1), {ActionsRole});
}

// Deletions are remembered by product id, not row, so a reload in between cannot move the mark to
// another card. Every id set here must be cleared by a second call, as setProducts leaves the set
// alone.
void ProductListModel::setDeleting(const QString &productId, bool deleting)
{
    if (deleting)
        m_deleting.insert(productId);
    else
        m_deleting.remove(productId);
    for (int row = 0; row < m_products.size(); ++row) {
        if (m_products.at(row).product.id == productId)
            Q_EMIT dataChanged(index(row), index(row), {DeletingRole});
    }
}

int ProductListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows exist under the invisible root only, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_products.size());
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_products.size())
        return {};
    const Row &row = m_products.at(index.row());
    const Product &product = row.product;
    switch (role) {
    case NameRole:
        return product.name;
    // One spoken sentence for the whole card, in the order name, badges, price, stock, details.
    // The details come from this same method, so both texts stay alike.
    case Qt::AccessibleTextRole: {
        QStringList parts{product.name};
        for (ProductBadge badge : badgesFor(product))
            parts.append(badgeText(badge));
        parts << formatMoney(product.sellingPrice) << stockText(product.stockQty, row.unitName)
              << data(index, DetailsRole).toString();
        return PaintedRowActions::summary(parts);
    }
    case ProductIdRole:
        return product.id;
    case BadgesRole: {
        QList<int> badges;
        for (ProductBadge badge : badgesFor(product))
            badges.append(int(badge));
        return QVariant::fromValue(badges);
    }
    case DetailsRole: {
        // Parts that are unset or empty are skipped, so no stray separator appears: SKU "A1", no
        // HSN code and category "Toys" give "SKU A1 · Toys".
        QStringList parts;
        if (product.sku && !product.sku->isEmpty())
            parts.append(QStringLiteral("SKU ") + *product.sku);
        if (product.hsnSacCode && !product.hsnSacCode->isEmpty())
            parts.append(QStringLiteral("HSN/SAC ") + *product.hsnSacCode);
        if (row.categoryLabel)
            parts.append(*row.categoryLabel);
        return parts.join(QStringLiteral(" · "));
    }
    case PriceRole:
        return formatMoney(product.sellingPrice);
    case StockRole:
        return stockText(product.stockQty, row.unitName);
    case ActionsRole: {
        // Stock history needs no manage rights, so every card has at least this action.
        QList<int> actions{int(ProductCardAction::StockHistory)};
        if (m_canManage)
            actions << int(ProductCardAction::Edit) << int(ProductCardAction::Duplicate)
                    << int(ProductCardAction::Delete);
        return QVariant::fromValue(actions);
    }
    case DeletingRole:
        return m_deleting.contains(product.id);
    default:
        return {};
    }
}

QString ProductListModel::badgeText(ProductBadge badge)
{
    switch (badge) {
    case ProductBadge::Inactive:
        return QStringLiteral("Inactive");
    case ProductBadge::NegativeStock:
        return QStringLiteral("Negative stock");
    case ProductBadge::LowStock:
        return QStringLiteral("Low stock");
    }
    // Reached only by a value outside the enum; with no default case the compiler can warn when a
    // new badge lacks a text.
    return {};
}

QList<ProductBadge> ProductListModel::badgesFor(const Product &product)
{
    QList<ProductBadge> badges;
    if (!product.isActive)
        badges.append(ProductBadge::Inactive);
    // Negative stock hides low stock, so a card has at most two badges: an inactive product with
    // both flags set shows "Inactive" and "Negative stock".
    if (product.isNegativeStock)
        badges.append(ProductBadge::NegativeStock);
    else if (product.isLowStock)
        badges.append(ProductBadge::LowStock);
    return badges;
}

QString ProductListModel::stockText(double quantity, const std::optional<QString> &unit)
{
    // Without a unit the quantity stands alone: "12 in stock" instead of "12 pcs in stock".
    QString text = formatStockQuantity(quantity);
    if (unit)
        text += QLatin1Char(' ') + *unit;
    return text + QStringLiteral(" in stock");
}

QHash<int, QByteArray> ProductListModel::roleNames() const
{
    // Starts from the base names so that the standard roles keep theirs.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(ProductIdRole, "id");
    return names;
}

#include "moc_product_list_model.cpp"
