#include "platform/ui/snack_bar.h"

#include "platform/time/clock.h"
#include "platform/time/clock_timer.h"
#include "platform/ui/announce_anew.h"
#include "platform/ui/box_shadow.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// A screen reader meets the bar as a notification that reads its message: Linux screen readers
// speak a notification as it appears. The label that paints the message stays out of the tree,
// so the message is not read twice.
class SnackBarAccessible : public QAccessibleWidget {
public:
    explicit SnackBarAccessible(SnackBar *bar)
        : QAccessibleWidget(bar, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? bar()->text() : QAccessibleWidget::text(kind);
    }

    int childCount() const override { return action() ? 1 : 0; }

    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && action() ? QAccessible::queryAccessibleInterface(action()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && action() && child->object() == action() ? 0 : -1;
    }

private:
    SnackBar *bar() const { return static_cast<SnackBar *>(widget()); }
    QPushButton *action() const
    {
        QPushButton *button = bar()->actionButton();
        return button->isVisibleTo(bar()) ? button : nullptr;
    }
};

QAccessibleInterface *snackBarAccessible(const QString &, QObject *object)
{
    if (auto *bar = qobject_cast<SnackBar *>(object))
        return new SnackBarAccessible(bar);
    return nullptr;
}

// The bar floats this far from the sides and the bottom of the navigator.
constexpr int sideMargin = 15;
constexpr int bottomMargin = 10;
// Room around the bar, inside the widget, for its shadow.
constexpr int shadowRoom = 8;
constexpr QPoint barShadowOffset(0, 3);
} // namespace

SnackBar::SnackBar(Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_action(new QPushButton(this))
    , m_timer(clock.createTimer(this))
{
    static const bool readable = (QAccessible::installFactory(snackBarAccessible), true);
    Q_UNUSED(readable);
    setObjectName(QStringLiteral("snackBar"));
    m_label->setObjectName(QStringLiteral("snackBarText"));
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setContentsMargins(0, 14, 0, 14);
    m_action->setObjectName(QStringLiteral("snackBarAction"));
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setFocusPolicy(Qt::NoFocus);
    m_action->setFlat(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(shadowRoom + 16, shadowRoom, shadowRoom + 8, shadowRoom);
    layout->setSpacing(8);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_action, 0, Qt::AlignVCenter);

    m_timer->setSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, &SnackBar::dismiss);
    connect(m_action, &QPushButton::clicked, this, &SnackBar::runAction);

    applyStyle();
    hide();
}

void SnackBar::present(const QString &text, SnackBarOptions options, const QObject *context)
{
    QObject::disconnect(m_contextConnection);
    m_label->setText(text);
    const bool hasAction = !options.actionLabel.isEmpty();
    m_action->setText(options.actionLabel);
    m_action->setVisible(hasAction);
    m_onAction = hasAction ? std::move(options.onAction) : std::function<void()>();
    if (hasAction && context)
        m_contextConnection = connect(context, &QObject::destroyed, this, &SnackBar::dismiss);

    auto *layout = static_cast<QHBoxLayout *>(this->layout());
    layout->setContentsMargins(shadowRoom + 16, shadowRoom, shadowRoom + (hasAction ? 8 : 16), shadowRoom);
    layout->activate();
    place();
    // A message that replaces another appears anew, so that it is announced too, and as a new
    // notification: a screen reader keeps the name it read of one, so a renamed bar was heard with
    // the first message ever shown.
    announceAnew(this);
    raise();
    m_timer->start(qMax(0, options.durationMs));
}

void SnackBar::dismiss()
{
    QObject::disconnect(m_contextConnection);
    m_timer->stop();
    m_onAction = nullptr;
    hide();
}

void SnackBar::setStyle(const SnackBarStyle &style)
{
    m_style = style;
    applyStyle();
    reposition();
}

QString SnackBar::text() const
{
    return m_label->text();
}

QString SnackBar::actionLabel() const
{
    return m_action->isVisibleTo(this) ? m_action->text() : QString();
}

void SnackBar::reposition()
{
    // Measuring the text loads its font: a hidden bar waits until it is presented.
    if (!isHidden())
        place();
}

void SnackBar::place()
{
    QWidget *area = parentWidget();
    if (!area)
        return;
    const int width = qMax(0, area->width() - 2 * sideMargin) + 2 * shadowRoom;
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalSizeHint().height();
    setGeometry(sideMargin - shadowRoom, area->height() - bottomMargin - height + shadowRoom, width, height);
}

bool SnackBar::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        reposition();
    return handled;
}

void SnackBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom),
                       m_style.radius, m_style.radius);
    BoxShadow(m_style.shadow, barShadowOffset, shadowRoom - 2).paint(&painter, bar.boundingRect().toRect(), m_style.radius);
    painter.fillPath(bar, m_style.background);
}

void SnackBar::mousePressEvent(QMouseEvent *event)
{
    // A click on the bar stays on the bar.
    event->accept();
}

void SnackBar::runAction()
{
    // Hide first: the action may well show the next message.
    std::function<void()> action = std::move(m_onAction);
    dismiss();
    if (action)
        action();
}

void SnackBar::applyStyle()
{
    m_label->setFont(m_style.textFont);
    m_action->setFont(m_style.actionFont);
    // Local sheets, so that the application's style sheet cannot repaint the bar's text.
    m_label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(m_style.text.name()));
    // Hover and press tint the button with its own text colour.
    const QColor a = m_style.action;
    m_action->setStyleSheet(QStringLiteral(
        "QPushButton { color: %1; background: transparent; border: none; border-radius: 4px;"
        " padding: 8px 12px; }"
        "QPushButton:hover { background: rgba(%2, %3, %4, 20); }"
        "QPushButton:pressed { background: rgba(%2, %3, %4, 36); }")
                                .arg(a.name())
                                .arg(a.red())
                                .arg(a.green())
                                .arg(a.blue()));
    update();
}

#include "moc_snack_bar.cpp"
