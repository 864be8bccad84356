#pragma once

#include "platform/ui/app_wide_connections.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QScrollArea;

// The rows of a long list of editable lines (a cart), one widget per line in order, 8 apart.
// An editable row costs dozens of widgets, so rows are built only from the top down to one
// screen below what the page's scroll area shows, and further as it scrolls or as the focus
// moves down the rows; lines not built yet hold their place at the height of the built ones.
// Building only a top run keeps what is on screen in place when more rows come in below it.
// Once shown, what the view shows is built at once and the screen below it in idle time, a few
// rows at a time, so scrolling never waits for more rows than it shows.
//
// Rows are kept per line key while the lines stay, so an edit rebuilds nothing. Each row's height
// is measured once per width and kept until something in that row changes its layout. Their
// controls follow `focusBefore` in the focus chain, row after row.
class LazyRowList : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowGap = 8;

    struct RowFactory {
        // A new row for the line at the index.
        std::function<QWidget *(int index, QWidget *parent)> build;
        // A kept row takes its line's (new) index and values.
        std::function<void(QWidget *row, int index)> update;
        // Puts the row's controls into the focus chain after `previous`; answers the last of them.
        std::function<QWidget *(QWidget *row, QWidget *previous)> chainFocus;
    };

    // `scroll` is the page's scroll area the list stands in, at any depth.
    LazyRowList(RowFactory factory, QScrollArea *scroll, QWidget *focusBefore, QWidget *parent = nullptr);

    // The number of lines.
    int count() const { return int(m_keys.size()); }
    int builtCount() const { return int(m_rows.size()); }
    // The row of a line, built (with every row above it) when it is not yet.
    QWidget *row(int index);
    template <class Row>
    Row *rowAs(int index)
    {
        return qobject_cast<Row *>(row(index));
    }

    // Follows the lines, one key each in order: kept rows take their new index and values,
    // gone ones go.
    void sync(std::vector<QString> keys);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The list's height may have changed: rows came, went or changed height.
    void extentChanged();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    struct Measure {
        int width = -1; // none measured while negative
        int height = 0;
    };
    struct Built {
        QWidget *row;
        QWidget *lastInChain;
        // The row's height at the two widths last asked for (the list's own, the hint's), the
        // latest first.
        mutable std::array<Measure, 2> measured{};
    };

    Built make(int index, QWidget *previous);
    Built makeNext();
    void buildThrough(int index);
    int rowHeight(const Built &built, int width) const;
    int builtHeight(int width) const;
    int viewBottom() const;
    void fillView();
    void buildAhead();
    void placeRows();
    void grown();
    void onFocusChanged(QWidget *now);

    RowFactory m_factory;
    QScrollArea *m_scroll;
    QWidget *m_focusBefore;
    std::vector<QString> m_keys;
    std::vector<Built> m_rows; // the built top run of the lines
    bool m_building = false;
    bool m_filledOnce = false;
    QTimer m_ahead; // builds the next few rows below the view when the event loop is idle
    int m_reportedHeight = -1;
    int m_reportedCount = -1;
    AppWideConnections m_appWide; // last: goes first
};
