#pragma once

#include <QAccessibleWidget>
#include <QPointer>

// A row of a list whose rows are widgets, for a screen reader: an item of its list, named with the
// texts of its shown labels ("QT-0004, ₹1,200.00 · Pending") unless it has a name of its own, with
// the row's controls inside it. Its parent is list, or without one its parent widget.
class ListRowAccessible : public QAccessibleWidget {
public:
    ListRowAccessible(QWidget *row, QWidget *list);

    QAccessibleInterface *parent() const override;
    QString text(QAccessible::Text t) const override;
    // The list hands its focus to a row, whatever the row's own focus policy.
    QAccessible::State state() const override;

    // What a row's shown labels say, in order, joined: its name for a screen reader.
    static QString rowText(const QWidget *row);
    // The same, label by label: the plain text of each, or the name of a picture.
    static QStringList spokenLabels(const QWidget *row);

private:
    QPointer<QWidget> m_list;
};
