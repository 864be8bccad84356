/*
 * Shows a picture fetched from an address, with a placeholder and a progress ring for the times
 * there is none. setUrl() normalises the address, draws a new token and starts load(), which
 * applies its result only while the widget lives and the token is current. setState() keeps the
 * ring in step with the state and asks for the repaint in which paintEvent() reads it.
 */
#include "features/settings/logo_preview.h"

#include "core/api/web_image.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr int logoRingSize = 22;
constexpr int logoIconSize = 28;

} // namespace

LogoPreview::LogoPreview(const AppTheme &theme, std::shared_ptr<HttpClient> http, QWidget *parent)
    : QWidget(parent)
    , m_http(std::move(http))
    , m_fill(theme.colors().surfaceContainerHighest.isValid() ? theme.colors().surfaceContainerHighest
                                                              : theme.colors().surface)
    , m_border(theme.colors().outlineVariant)
    , m_icon(theme.colors().onSurfaceVariant)
    , m_ring(new CircularProgressIndicator(theme.colors().primary, this))
{
    setObjectName(QStringLiteral("logoPreview"));
    setFixedSize(kSize, kSize);
    m_ring->setFixedSize(logoRingSize, logoRingSize);
    m_ring->move((kSize - logoRingSize) / 2, (kSize - logoRingSize) / 2);
    m_ring->hide();
    setAccessibleName(QStringLiteral("Shop logo"));
}

QSize LogoPreview::sizeHint() const
{
    return {kSize, kSize};
}

void LogoPreview::setUrl(const std::optional<QString> &url)
{
    // An empty address counts as none, so both lead to the same placeholder.
    const std::optional<QString> wanted = url && !url->isEmpty() ? url : std::nullopt;
    // This also means that a failed load is not tried again by setting the same address.
    if (wanted == m_url)
        return;
    m_url = wanted;
    m_image = QImage();
    // The token is drawn even when the address is cleared, so that a load still running for the
    // former address cannot bring its picture back.
    const RequestGeneration::Token token = m_loads.next();
    if (!m_url) {
        setState(State::Placeholder);
        return;
    }
    setState(State::Loading);
    (void)load(*m_url, token);
}

QCoro::Task<> LogoPreview::load(QString url, RequestGeneration::Token token)
{
    // The widget may be destroyed while the fetch is awaited. The guard has to be tested before
    // m_loads, which is a member of this widget.
    QPointer<LogoPreview> guard(this);
    const QImage image = co_await fetchWebImage(m_http, url);
    if (!guard || !m_loads.isCurrent(token))
        co_return;
    m_image = image;
    setState(image.isNull() ? State::Placeholder : State::Shown);
}

void LogoPreview::setState(State state)
{
    m_state = state;
    m_ring->setVisible(state == State::Loading);
    update();
}

void LogoPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kCornerRadius, kCornerRadius);
    painter.fillPath(shape, m_fill);
    painter.save();
    painter.setClipPath(shape);
    if (m_state == State::Shown) {
        // Fitted whole inside the box and centred, its proportions kept.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        // A 200 × 100 picture in the 63 × 63 box becomes 63 × 31.5, and its top lies at 32 - 15.75
        // = 16.25.
        const QRectF target(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        painter.drawImage(target, m_image);
    } else if (m_state == State::Placeholder) {
        const QRectF icon(box.center().x() - logoIconSize / 2.0, box.center().y() - logoIconSize / 2.0, logoIconSize,
                          logoIconSize);
        AppIcons::paint(&painter, icon, QStringLiteral("storefront"), m_icon, AppIcons::Style::Outlined);
    }
    // Drops the clip before the border is drawn; the pen straddles the path, and the clip would
    // cut off its outer half.
    painter.restore();
    painter.setPen(QPen(m_border, 1));
    painter.drawPath(shape);
}

#include "moc_logo_preview.cpp"
