#pragma once

#include "features/shared/ledger_row_delegate.h"

#include <QListView>

class AppTheme;
class LedgerListModel;

// A statement's lines in a list that scrolls with the wheel. A press on a line's action button
// asks for its action; any other press is passed on to the sheet below, so that dragging a line
// moves the sheet.
class LedgerListView : public QListView {
    Q_OBJECT
public:
    // model's rows are drawn with icons by their kind, and its action icon on the button.
    LedgerListView(const AppTheme &theme, LedgerListModel *model, const LedgerIcons &icons, QWidget *parent = nullptr);

    LedgerListModel *ledgerModel() const { return m_model; }
    // The action button of row, in the viewport's coordinates; empty when the row offers nothing.
    QRect actionButtonRect(int row) const;

Q_SIGNALS:
    void actionRequested(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int actionRowAt(const QPoint &point) const;

    LedgerListModel *m_model;
    int m_pressedActionRow = -1;
};
