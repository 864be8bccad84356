#pragma once

#include <QListView>

class AppTheme;
class PartyLedgerListModel;

// The statement's lines in a list that scrolls with the wheel. A press on a line's menu button
// asks for its menu; any other press is passed on to the sheet below, so that dragging a line
// moves the sheet.
class PartyLedgerListView : public QListView {
    Q_OBJECT
public:
    PartyLedgerListView(const AppTheme &theme, QWidget *parent = nullptr);

    PartyLedgerListModel *ledgerModel() const { return m_model; }
    // The menu button of row, in the viewport's coordinates; empty when the row offers nothing.
    QRect menuButtonRect(int row) const;

Q_SIGNALS:
    void menuRequested(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int menuRowAt(const QPoint &point) const;

    PartyLedgerListModel *m_model;
    int m_pressedMenuRow = -1;
};
