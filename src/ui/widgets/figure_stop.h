#pragma once

#include <QObject>
#include <QString>

class QColor;
class QWidget;

// Makes a group of figures shown together (a card of totals, a stat tile, a ring chart, a row of
// tiles) one stop of the keyboard: Tab reaches it in screen order, it is ringed in the primary
// colour while it has the focus, and a screen reader hears it by its heading with its figures as
// the screen shows them, exactly ("Outstanding due", "₹343.00"). What it says is told only when
// it changes, so a group that has the focus is heard anew with new figures and never renamed to
// the same words. Lives as long as the group. A card (AppCard) draws the ring itself; any other
// group paints it (paintRing) at the end of its own painting.
class FigureStop : public QObject {
    Q_OBJECT
public:
    explicit FigureStop(QWidget *group);

    // The group's name and description.
    void say(const QString &heading, const QString &figures);

    // The ring around a group of figures that has the keyboard's focus; nothing otherwise.
    static void paintRing(QWidget *group, const QColor &color);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_group;
};
