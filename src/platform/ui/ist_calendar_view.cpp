#include "platform/ui/ist_calendar_view.h"

#include <QDateTime>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr qreal istTodayRingWidth = 1.5;
constexpr qreal istRangeTintOpacity = 0.4;

} // namespace

IstCalendarView::IstCalendarView(QWidget *parent)
    : QCalendarWidget(parent)
    , m_today(QDateTime::currentDateTimeUtc().addSecs(5 * 3600 + 30 * 60).date())
{
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The month header in the highlight, its buttons and texts in the colour drawn on it.
    if (auto *header = findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette headerPalette = header->palette();
        headerPalette.setColor(QPalette::Window, palette().color(QPalette::Highlight));
        headerPalette.setColor(QPalette::Button, palette().color(QPalette::Highlight));
        headerPalette.setColor(QPalette::ButtonText, palette().color(QPalette::HighlightedText));
        headerPalette.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
        header->setPalette(headerPalette);
        header->setAutoFillBackground(true);
        for (QToolButton *button : header->findChildren<QToolButton *>())
            button->setPalette(headerPalette);
    }
}

void IstCalendarView::setToday(QDate today)
{
    m_today = today;
    updateCells();
}

void IstCalendarView::setMarkedRange(QDate first, QDate last)
{
    m_rangeFirst = first;
    m_rangeLast = last;
    updateCells();
}

void IstCalendarView::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    const QPalette &colours = palette();
    const QColor highlight = colours.color(QPalette::Highlight);
    const bool inRange = m_rangeFirst.isValid() && m_rangeLast.isValid() && date >= m_rangeFirst && date <= m_rangeLast;
    const bool picked = m_rangeFirst.isValid() ? (date == m_rangeFirst || date == m_rangeLast) : date == selectedDate();
    const bool shownMonth = date.month() == monthShown();
    const bool selectable = date >= minimumDate() && date <= maximumDate();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (inRange) {
        QColor tint = highlight;
        tint.setAlphaF(istRangeTintOpacity);
        painter->fillRect(rect, tint);
    }
    const qreal diameter = qMin(rect.width(), rect.height()) - 4;
    const QRectF circle(rect.center().x() - diameter / 2 + 0.5, rect.center().y() - diameter / 2 + 0.5, diameter,
                        diameter);
    QColor text = colours.color(shownMonth && selectable ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    if (!selectable || !shownMonth)
        text.setAlphaF(0.38);
    if (picked && shownMonth) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(highlight);
        painter->drawEllipse(circle);
        text = colours.color(QPalette::HighlightedText);
    } else if (date == m_today) {
        painter->setPen(QPen(highlight, istTodayRingWidth));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(circle);
        text = highlight;
    }
    painter->setPen(text);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    painter->restore();
}

#include "moc_ist_calendar_view.cpp"
