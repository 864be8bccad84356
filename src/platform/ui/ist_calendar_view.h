#pragma once

#include <QCalendarWidget>
#include <QDate>

class QTableView;

// The month grid of the IST date pickers: round day cells, the picked day (or both ends of a
// picked range) filled in the palette's highlight, today ringed in it, and the days between a
// range's ends tinted with it. The month header takes the highlight as its background. Days are
// IST calendar days; today is India's unless set.
//
// By keyboard: arrows move the day, Return, keypad Enter and Space pick it as a click does (Return
// also activates it, as a double click does), and Tab leaves the grid for the next control. The
// calendar and its month buttons are named for the screen reader, the grid reads as a table of
// days by their full dates under weekday headers (IstCalendarAccessible), and the focus coming to
// the grid is heard on its current day.
class IstCalendarView : public QCalendarWidget {
    Q_OBJECT
public:
    explicit IstCalendarView(QWidget *parent = nullptr);

    // The days offered and the one picked (clamped into them). Set before the calendar shows, so
    // that a screen reader hears nothing of a grid nobody sees yet.
    void setDays(QDate first, QDate last, QDate picked);
    void setToday(QDate today);
    QDate today() const { return m_today; }
    // The days drawn as a range, both ends included; an invalid last leaves only first marked.
    // A screen reader hears each day with its place in the range ("start of the range"), and a
    // day picked by key again with its new words.
    void setMarkedRange(QDate first, QDate last);
    // ", start of the range" and the like for a day of the marked range; empty for any other.
    QString rangeWords(QDate day) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    void announcePickedRange();

    QTableView *m_grid = nullptr;
    QDate m_today;
    QDate m_rangeFirst;
    QDate m_rangeLast;
};
