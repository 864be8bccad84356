#include "ui/shell/offline_barrier.h"

#include "ui/widgets/label_factory.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qreal coverOpacity = 0.94;
constexpr int badgeSize = 88;
constexpr int badgeIconSize = 44;
constexpr int barrierSpinnerSize = 24;
constexpr int textMaxWidth = 420;
constexpr int sideMargin = 24;

// The Wi-Fi-off icon in a faint white circle.
QPixmap badge(qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(badgeSize, badgeSize) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor circle(Qt::white);
    circle.setAlphaF(0.1);
    painter.setBrush(circle);
    painter.drawEllipse(QRectF(0, 0, badgeSize, badgeSize));
    const qreal inset = (badgeSize - badgeIconSize) / 2.0;
    AppIcons::paint(&painter, QRectF(inset, inset, badgeIconSize, badgeIconSize), QStringLiteral("wifi_off"),
                    Qt::white);
    return pixmap;
}

QLabel *centredText(const QString &text, const AppTheme &theme, AppTheme::TextRole role, TextColor color,
                    QWidget *parent)
{
    QLabel *label = createLabel(text, theme, {.role = role, .color = color, .proportionalFigures = true}, parent);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// A notification named by the cover's title, its text the description, with the texts inside:
// the badge and the spinner are pictures that say nothing the title does not.
class OfflineBarrierAccessible : public QAccessibleWidget {
public:
    explicit OfflineBarrierAccessible(OfflineBarrier *barrier)
        : QAccessibleWidget(barrier, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return barrier()->title();
        if (kind == QAccessible::Description)
            return barrier()->description();
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return int(barrier()->texts().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QLabel *> texts = barrier()->texts();
        return index >= 0 && index < texts.size() ? QAccessible::queryAccessibleInterface(texts.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *label = child ? qobject_cast<const QLabel *>(child->object()) : nullptr;
        return label ? int(barrier()->texts().indexOf(const_cast<QLabel *>(label))) : -1;
    }

private:
    OfflineBarrier *barrier() const { return static_cast<OfflineBarrier *>(widget()); }
};

QAccessibleInterface *offlineBarrierAccessible(const QString &, QObject *object)
{
    if (auto *barrier = qobject_cast<OfflineBarrier *>(object))
        return new OfflineBarrierAccessible(barrier);
    return nullptr;
}

const QString typingPaused = QStringLiteral("Typing is paused until the connection is back.");

} // namespace

OfflineBarrier::OfflineBarrier(const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_cover(theme.colors().ink)
    , m_badge(nullptr)
    , m_typing(nullptr)
{
    static const bool readable = (QAccessible::installFactory(offlineBarrierAccessible), true);
    Q_UNUSED(readable);
    setObjectName(QStringLiteral("offlineBarrier"));
    m_cover.setAlphaF(coverOpacity);
    // Clicks and wheel turns end here and never reach what lies beneath.
    setAttribute(Qt::WA_NoMousePropagation);

    // The badge is drawn when the barrier first shows: its icon face need not load at start-up.
    m_badge = new QLabel(this);
    m_badge->setFixedSize(badgeSize, badgeSize);

    QLabel *title =
        centredText(QStringLiteral("No internet connection"), theme, AppTheme::TitleLarge, TextColor::OnInk, this);
    QLabel *message = centredText(QStringLiteral("We'll reconnect automatically as soon as you're back online."),
                                  theme, AppTheme::BodyMedium, TextColor::OnInkMuted, this);
    m_typing = centredText(QString(), theme, AppTheme::BodyMedium, TextColor::OnInkMuted, this);
    m_typing->setObjectName(QStringLiteral("offlineTypingNote"));
    m_texts = {title, message, m_typing};
    showTypingNote();

    auto *spinner = new CircularProgressIndicator(Qt::white, this);
    spinner->setFixedSize(barrierSpinnerSize, barrierSpinnerSize);

    // The message column, centred: its texts as wide as the window allows, at most textMaxWidth
    // (the side margins follow the width). Layouts only, so the texts are the cover's own
    // children for a screen reader.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(sideMargin, sideMargin, sideMargin, sideMargin);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(m_badge, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(title);
    column->addSpacing(8);
    column->addWidget(message);
    column->addSpacing(8);
    column->addWidget(m_typing);
    column->addSpacing(24);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

QString OfflineBarrier::title() const
{
    return m_texts.first()->text();
}

QString OfflineBarrier::description() const
{
    return m_texts.at(1)->text() + QLatin1Char(' ') + m_typing->text();
}

void OfflineBarrier::noteHeldBackKey()
{
    ++m_heldBackKeys;
    showTypingNote();
    QApplication::beep();
}

void OfflineBarrier::showTypingNote()
{
    if (m_heldBackKeys == 0) {
        m_typing->setText(typingPaused + QStringLiteral(" What you typed before is kept."));
        return;
    }
    const QString keys = m_heldBackKeys == 1 ? QStringLiteral("1 key pressed meanwhile was")
                                              : QStringLiteral("%1 keys pressed meanwhile were").arg(m_heldBackKeys);
    m_typing->setText(typingPaused + QStringLiteral(" %1 not entered; what you typed before is kept.").arg(keys));
}

void OfflineBarrier::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int side = qMax(sideMargin, (width() - textMaxWidth) / 2);
    layout()->setContentsMargins(side, sideMargin, side, sideMargin);
}

void OfflineBarrier::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_cover);
}

void OfflineBarrier::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_badge->pixmap().isNull())
        m_badge->setPixmap(badge(devicePixelRatioF()));
    // Windows screen readers speak an alert; Linux ones the notification as it shows.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void OfflineBarrier::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_heldBackKeys = 0;
    showTypingNote();
    // Typing works again where it stopped: say where that is.
    QWidget *focus = window()->focusWidget();
    if (focus && focus->isVisible()) {
        QAccessibleEvent focused(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

#include "moc_offline_barrier.cpp"
