#pragma once

#include "platform/ui/app_wide_connections.h"

#include <QListView>

#include <functional>

class WidgetRowKeys;

// A scrolling list whose rows are widgets (cards with buttons that a keyboard and a screen reader
// reach), over a model of as many rows as the list holds. A row's widget is built only when the
// row comes within a screen below the view, or when the focus moves on from the row above it; it
// is kept while its row stays. A reset of the model drops them all and builds what is in view.
// Rows take the height their widget asks for at the view's width; rows not built yet are
// counted at the height of the first one.
//
// A screen reader finds each row as an item of the list, named with the texts of its labels, with
// the row's controls inside it; the model's rows carry the same text (display and accessible
// text), and each button of a row is named with the row it acts on ("Convert to bill, QT-0004":
// its own name, then the row's first label). The list is one Tab stop with the arrows inside
// (WidgetRowKeys): Tab reaches the current row, then that row's controls.
//
//     auto *rows = new RowWidgetView([this](int row) { return paymentRow(m_controller->items().at(row)); });
//     rows->setModel(countModel);
class RowWidgetView : public QListView {
    Q_OBJECT
public:
    static constexpr int rowGap = 8;

    // A new widget for the row; the view owns it.
    using Build = std::function<QWidget *(int row)>;

    explicit RowWidgetView(Build build, QWidget *parent = nullptr);

    // Rows whose widget exists.
    int builtCount() const;
    // The widget of a row, built (with those above it) when it is not yet.
    QWidget *rowWidget(int row);
    // The row whose widget is widget, or -1.
    int rowOf(const QWidget *widget) const;
    WidgetRowKeys *keys() const { return m_keys; }

    ~RowWidgetView() override;

    void reset() override;

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // The model's current index is no place of its own: the focused row is heard, not the index.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    // Builds the rows down to one screen below the view, and through `through` at least.
    void buildRows(int through = -1);
    void onFocusChanged(QWidget *now);
    int rowHeight(int row) const;
    int rowCount() const;
    // A new row is read as an item of the list, whatever was asked of it before it was placed.
    void readAsRow(QWidget *widget);
    // The model's text of a new row, and its buttons' names.
    void nameRow(int row, QWidget *widget);

    Build m_build;
    WidgetRowKeys *m_keys = nullptr;
    bool m_building = false;
    AppWideConnections m_appWide; // last: goes first
};
