#pragma once

#include "core/categories/category_controller.h"

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

class OrganizationController;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;
class WidgetRowKeys;
class StoreSession;

// The store's category tree two levels deep, one card per top-level category. Members with
// manage rights on categories add top-level categories and sub-categories, rename and delete;
// failed changes show in a snack bar. A tree that could not be read shows the error with
// "Retry", never the empty text. Builds its controller when first shown.
class CategoriesScreen : public QWidget {
    Q_OBJECT
public:
    explicit CategoriesScreen(const StoreSession &session, QWidget *parent = nullptr);

    // None until the screen is first shown.
    CategoryController *controller() const { return m_controller; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();
    void refresh();
    void rebuildCards();
    // A node by id and name: a rename with editing, a sub-category with parent, else a top-level one.
    struct Node {
        QString id;
        QString name;
    };
    QCoro::Task<> showCategoryDialog(std::optional<Node> editing, std::optional<Node> parent);
    QCoro::Task<> confirmDelete(Node node);
    void showErrorIfAny(bool succeeded);

    const StoreSession &m_session;
    QPointer<CategoryController> m_controller;
    QPointer<OrganizationController> m_organization;
    bool m_canManage = false;
    // What the cards were built from.
    QList<Category> m_shownTree;
    bool m_shownCanManage = false;
    bool m_cardsBuilt = false;

    QPushButton *m_add;
    QWidget *m_failure;
    QLabel *m_errorLine;
    QPushButton *m_retry;
    QStackedLayout *m_body;
    QWidget *m_spinner;
    QWidget *m_empty;
    QWidget *m_cards;
    QVBoxLayout *m_cardsLayout;
    WidgetRowKeys *m_rowKeys;
};
