#pragma once

#include "core/categories/category_models.h"

#include <QList>
#include <QWidget>

class AppTheme;

// A top-level category with its sub-categories listed inside (their own children are not
// shown). With manage rights the node offers "Add sub-category", "Rename" and "Delete", each
// child "Rename" and "Delete".
class CategoryCard : public QWidget {
    Q_OBJECT
public:
    CategoryCard(const AppTheme &theme, const Category &category, bool canManage, QWidget *parent = nullptr);

    // The category's row, then its sub-categories', top to bottom: the rows of the list.
    QList<QWidget *> rows() const { return m_rows; }

Q_SIGNALS:
    // The node acted on, by id and name.
    void addSubCategoryRequested(const QString &parentId, const QString &parentName);
    void renameRequested(const QString &id, const QString &name);
    void deleteRequested(const QString &id, const QString &name);

private:
    QWidget *nodeRow(const AppTheme &theme, const Category &node, bool child, bool canManage, QWidget *parent);

    QList<QWidget *> m_rows;
};
