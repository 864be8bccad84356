/*
 * Paints a small invoice page in the colours and layout of one design. The running y starts at the
 * inner top edge, each header layout moves it down by the height it used, and the light band and
 * the two grey lines follow from there. The total bar is placed from the bottom right corner
 * instead, independent of y.
 */
#include "features/settings/invoice_theme_thumbnail.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int thumbInset = 6;
constexpr int thumbRadius = 6;
const QColor thumbBorder(0xE0, 0xE0, 0xE0);
const QColor thumbGrey(0xBD, 0xBD, 0xBD);

// The two header bars, 60 × 6 over 40 × 4, each with 3 beneath; returns their height.
int paintHeaderBars(QPainter &painter, QPoint at, const QColor &colour, qreal secondOpacity)
{
    painter.fillRect(QRect(at, QSize(60, 6)), colour);
    QColor second = colour;
    second.setAlphaF(colour.alphaF() * secondOpacity);
    painter.fillRect(QRect(at + QPoint(0, 9), QSize(40, 4)), second);
    // 6 + 3 + 4 + 3 = 16: both bars and the gap beneath each.
    return 16;
}

} // namespace

InvoiceThemeThumbnail::InvoiceThemeThumbnail(InvoiceTheme theme, QWidget *parent)
    : QWidget(parent)
    , m_theme(theme)
{
    setFixedHeight(kHeight);
    // Mouse events pass through to the widget underneath, so a click on the miniature is not
    // swallowed here.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize InvoiceThemeThumbnail::sizeHint() const
{
    return {152, kHeight};
}

QRect InvoiceThemeThumbnail::bannerBarRect() const
{
    if (InvoiceThemeX::layout(m_theme) != InvoiceThemeLayout::banner)
        return {};
    // Repeats the offsets paintEvent() gives the banner's first bar, x = y = 6 + 6 = 12, so the
    // two must change together.
    return {thumbInset + 6, thumbInset + 6, 60, 6};
}

void InvoiceThemeThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    // The half pixel inset puts the 1 px outline on whole pixels and keeps it inside the widget.
    page.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), thumbRadius, thumbRadius);
    painter.fillPath(page, Qt::white);
    painter.setPen(QPen(thumbBorder, 1));
    painter.drawPath(page);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QRect inner = rect().adjusted(thumbInset, thumbInset, -thumbInset, -thumbInset);
    const QColor primary = InvoiceThemeX::primaryColor(m_theme);
    const QColor accent = InvoiceThemeX::accentColor(m_theme);
    int y = inner.top();
    switch (InvoiceThemeX::layout(m_theme)) {
    case InvoiceThemeLayout::banner: {
        // The fill is 72 × 28: the 60 × 16 block of header bars with 6 around it.
        painter.fillRect(QRect(inner.left(), y, 60 + 12, 16 + 12), primary);
        const QColor bars = InvoiceThemeX::isPrimaryDark(m_theme) ? QColor(Qt::white) : QColor(Qt::black);
        paintHeaderBars(painter, QPoint(inner.left() + 6, y + 6), bars, 0.7);
        y += 28;
        break;
    }
    case InvoiceThemeLayout::sidebarAccent:
        painter.fillRect(QRect(inner.left(), y, 3, 22), accent);
        paintHeaderBars(painter, QPoint(inner.left() + 9, y), thumbGrey, 1.0);
        y += 22 + 4;
        painter.fillRect(QRect(inner.left(), y, inner.width(), 2), accent);
        y += 2;
        break;
    case InvoiceThemeLayout::plain:
        y += paintHeaderBars(painter, QPoint(inner.left(), y), thumbGrey, 1.0);
        break;
    }
    y += 6;
    painter.fillRect(QRect(inner.left(), y, inner.width(), 8), InvoiceThemeX::lightColor(m_theme));
    // With the banner the band starts at 6 + 28 + 6 = 40 and ends at 48, so the lines begin at 50
    // and 57.
    y += 8 + 2;
    for (int line = 0; line < 2; ++line) {
        painter.fillRect(QRect(inner.left(), y, inner.width(), 4), thumbGrey);
        y += 4 + 3;
    }
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 to reach the edge.
    painter.fillRect(QRect(inner.right() + 1 - 36, inner.bottom() + 1 - 3 - 5, 36, 5), accent);
}

#include "moc_invoice_theme_thumbnail.cpp"
