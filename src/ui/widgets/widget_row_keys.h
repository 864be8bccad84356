#pragma once

#include "platform/ui/app_wide_connections.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QMenu;
class QWidget;

// Keyboard for a list whose rows are widgets (cards with buttons), as painted rows have it: the
// list is one Tab stop, its current row, which a ring marks and a screen reader reads whole (a
// list item named with the row's labels). Up, Down, Page Up, Page Down, Home and End move the
// current row (Left and Right too, for rows side by side); Tab goes on from the row through that
// row's own controls and then past the list, Shift+Tab back, and Left and Right move along them; Enter on the row runs its only action or lists its actions in a menu, as the
// context-menu key and Shift+F10 do. The other rows' controls answer the mouse, not Tab.
//
//     m_keys = new WidgetRowKeys(m_cards);  // after each rebuild:
//     m_keys->setRows(cards);
//
// A list that builds its rows as they come into view gives the rows by index instead.
class WidgetRowKeys : public QObject {
    Q_OBJECT
public:
    struct Rows {
        std::function<int()> count;
        // The row's widget, built when it is not yet.
        std::function<QWidget *(int row)> row;
        // The row whose widget this is, or -1.
        std::function<int(const QWidget *)> indexOf;
    };

    // Rows set with setRows(); list is named for a screen reader by its accessible name.
    explicit WidgetRowKeys(QWidget *list);
    WidgetRowKeys(QWidget *list, Rows rows);

    // The rows top to bottom, replacing those set before.
    void setRows(const QList<QWidget *> &rows);
    // A row's widget came (built or rebuilt): its controls leave the Tab chain.
    void adopt(QWidget *row);
    // Rows were added at the end (a next page): a keyboard move that asked for them lands on the
    // first of them.
    void rowsAdded(int first);
    // The rows are about to go: the focus waits on the list and comes back to the current row.
    void holdFocus();
    void restoreFocus();

    int currentRow() const { return m_current; }
    QWidget *list() const { return m_list; }
    // The menu of the current row's actions, while it shows.
    QMenu *menu() const;

    // The keys of the list a row widget belongs to, or null.
    static WidgetRowKeys *of(const QWidget *row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int count() const;
    QWidget *rowWidget(int row) const;
    int rowOf(const QWidget *widget) const;
    // The row widget that widget is or is inside, or null.
    QWidget *enclosingRow(QWidget *widget) const;
    QList<QWidget *> rowControls(QWidget *row) const;
    void focusRow(int row, Qt::FocusReason reason);
    bool onKey(QWidget *row, QWidget *focus, const QKeyEvent &key);
    bool tab(QWidget *row, QWidget *focus, bool forward);
    // The next Tab stop past the list, forward or back.
    QWidget *beyondList(bool forward) const;
    bool openMenu(QWidget *row);
    void onFocusChanged(QWidget *now);
    void updateTabStop();
    void placeRing(QWidget *row);

    QWidget *m_list;
    Rows m_rows;
    QList<QPointer<QWidget>> m_fixed;
    int m_current = 0;
    // The row count before a key asked for rows past the end.
    int m_awaitingFrom = -1;
    bool m_held = false;
    bool m_hadFocus = false;
    QPointer<QWidget> m_ring;
    // The row Tab reaches the list by.
    QPointer<QWidget> m_stop;
    QPointer<QMenu> m_menu;
    AppWideConnections m_appWide; // last: goes first
};
