#include "platform/ui/code128_view.h"

#include "platform/pdf/code128_error.h"

#include <QPainter>

#include <cmath>

Code128View::Code128View(QWidget *parent)
    : QWidget(parent)
{
    setValue(QString());
}

void Code128View::setValue(const QString &value)
{
    m_value = value;
    try {
        m_symbol = Code128Symbol::encode(value);
    } catch (const Code128Error &) {
        m_symbol.reset();
    }
    update();
}

void Code128View::setShowsText(bool showsText)
{
    m_showsText = showsText;
    updateGeometry();
    update();
}

void Code128View::setBarColor(const QColor &color)
{
    m_barColor = color;
    update();
}

void Code128View::setErrorColor(const QColor &color)
{
    m_errorColor = color;
    update();
}

QSize Code128View::sizeHint() const
{
    const int text = m_showsText ? fontMetrics().height() + 4 : 0;
    return {64, 36 + text};
}

void Code128View::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_symbol) {
        paintError(painter);
        return;
    }
    QRect bars = rect();
    if (m_showsText) {
        const int text = fontMetrics().height();
        bars.setBottom(bars.bottom() - text - 4);
        painter.setPen(m_barColor);
        painter.drawText(QRect(0, bars.bottom() + 4, width(), text), Qt::AlignHCenter | Qt::AlignTop, m_value);
    }
    // Bar edges on whole pixels keep the widths a reader relies on as even as the size allows.
    const double module = double(bars.width()) / m_symbol->modules();
    for (const Code128Symbol::Bar &bar : m_symbol->bars()) {
        const int left = bars.left() + int(std::lround(bar.start * module));
        const int right = bars.left() + int(std::lround((bar.start + bar.width) * module));
        painter.fillRect(QRect(left, bars.top(), std::max(1, right - left), bars.height()), m_barColor);
    }
}

void Code128View::paintError(QPainter &painter)
{
    // A filled circle with an exclamation mark, drawn as shapes so that it needs no icon font.
    painter.setRenderHint(QPainter::Antialiasing);
    const double size = std::min({double(width()), double(height()), 24.0});
    const QRectF circle(QPointF(width() / 2.0 - size / 2, height() / 2.0 - size / 2), QSizeF(size, size));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_errorColor);
    painter.drawEllipse(circle);
    painter.setBrush(palette().color(QPalette::Base));
    const double stroke = size * 0.12;
    const QPointF c = circle.center();
    painter.drawRoundedRect(QRectF(c.x() - stroke / 2, circle.top() + size * 0.2, stroke, size * 0.4), stroke / 2, stroke / 2);
    painter.drawEllipse(QRectF(c.x() - stroke / 2 * 1.1, circle.top() + size * 0.7, stroke * 1.1, stroke * 1.1));
}

#include "moc_code128_view.cpp"
