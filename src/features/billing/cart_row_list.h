#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class AppTheme;
class BillingController;
class CartRow;
class QScrollArea;

// The cart lines of the bill form, one CartRow per line in cart order, 8 apart. A row costs
// two dozen widgets, so rows are built only from the top down to one screen below what the
// form's scroll area shows, and further as it scrolls or as the focus moves down the rows;
// lines not built yet hold their place at the height of the built ones. Building only a top
// run keeps what is on screen in place when more rows come in below it.
//
// Rows are kept per product (and occurrence) while the cart's lines stay, so an edit rebuilds
// nothing. Their controls follow `focusBefore` in the focus chain, row after row.
class CartRowList : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowGap = 8;

    CartRowList(const AppTheme &theme, BillingController &controller, QScrollArea *scroll, QWidget *focusBefore,
                QWidget *parent = nullptr);

    // The number of cart lines.
    int count() const { return int(m_keys.size()); }
    int builtCount() const { return int(m_rows.size()); }
    // The row of a line, built (with every row above it) when it is not yet.
    CartRow *row(int index);

    // Follows the controller's lines: kept rows take their new index and values, gone ones go.
    void sync();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    CartRow *buildNext();
    void buildThrough(int index);
    void fillView();
    void placeRows();
    void onFocusChanged(QWidget *now);

    const AppTheme &m_theme;
    BillingController &m_controller;
    QScrollArea *m_scroll;
    QWidget *m_focusBefore;
    std::vector<QString> m_keys;
    std::vector<CartRow *> m_rows; // the built top run of the lines
    bool m_building = false;
};
