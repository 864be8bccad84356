#include "platform/ui/box_shadow.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QRect>
#include <QtMath>
#include <qdrawutil.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<float> gaussianKernel(qreal sigma, int radius)
{
    std::vector<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = float(qExp(-(i * i) / (2 * sigma * sigma)));
        sum += kernel[i + radius];
    }
    for (float &k : kernel)
        k /= sum;
    return kernel;
}

// Blurs an alpha mask in place with a separable Gaussian.
void blur(std::vector<float> &alpha, int width, int height, qreal sigma, int radius)
{
    const std::vector<float> kernel = gaussianKernel(sigma, radius);
    std::vector<float> pass(alpha.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int sx = x + k;
                if (sx >= 0 && sx < width)
                    sum += alpha[y * width + sx] * kernel[k + radius];
            }
            pass[y * width + x] = sum;
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int sy = y + k;
                if (sy >= 0 && sy < height)
                    sum += pass[sy * width + x] * kernel[k + radius];
            }
            alpha[y * width + x] = sum;
        }
    }
}

} // namespace

BoxShadow::BoxShadow(const QColor &color, QPoint offset, qreal blurRadius)
    : m_color(color)
    , m_offset(offset)
    , m_sigma(blurRadius * 0.57735 + 0.5)
{
}

int BoxShadow::reach() const
{
    return qCeil(3 * m_sigma);
}

QMargins BoxShadow::extent() const
{
    const int r = reach();
    return QMargins(std::max(0, r - m_offset.x()), std::max(0, r - m_offset.y()), std::max(0, r + m_offset.x()),
                    std::max(0, r + m_offset.y()));
}

void BoxShadow::paint(QPainter *painter, const QRect &box, int cornerRadius) const
{
    if (box.isEmpty() || m_color.alpha() == 0)
        return;

    const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const int r = reach();
    const int radius = std::max(0, std::min({cornerRadius, box.width() / 2, box.height() / 2}));
    // The tile holds the four corners and a one-pixel middle; the nine-patch
    // stretches the middle rows and columns over the rest of the box.
    const int corner = r + radius;
    const int tile = 2 * corner + 1;

    const QString key = QStringLiteral("box-shadow:%1:%2:%3:%4")
                            .arg(m_sigma)
                            .arg(radius)
                            .arg(m_color.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(dpr);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        const int side = qCeil(tile * dpr);
        QImage shape(side, side, QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        {
            QPainter p(&shape);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(dpr, dpr);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawRoundedRect(QRectF(r, r, 2 * radius + 1, 2 * radius + 1), radius, radius);
        }
        std::vector<float> alpha(size_t(side) * side);
        for (int y = 0; y < side; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(shape.constScanLine(y));
            for (int x = 0; x < side; ++x)
                alpha[y * side + x] = qAlpha(line[x]) / 255.0f;
        }
        blur(alpha, side, side, m_sigma * dpr, qCeil(r * dpr));
        for (int y = 0; y < side; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(shape.scanLine(y));
            for (int x = 0; x < side; ++x) {
                const int a = qRound(alpha[y * side + x] * m_color.alpha());
                line[x] = qPremultiply(qRgba(m_color.red(), m_color.green(), m_color.blue(), a));
            }
        }
        pixmap = QPixmap::fromImage(shape);
        pixmap.setDevicePixelRatio(dpr);
        QPixmapCache::insert(key, pixmap);
    }

    const QRect target = box.translated(m_offset).adjusted(-r, -r, r, r);
    const QMargins margins(corner, corner, corner, corner);
    qDrawBorderPixmap(painter, target, margins, pixmap, QRect(0, 0, tile, tile), margins);
}
