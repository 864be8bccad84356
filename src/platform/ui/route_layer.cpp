#include "platform/ui/route_layer.h"

#include "platform/ui/navigator.h"
#include "platform/ui/route_completion.h"

#include <QKeyEvent>

RouteLayer::RouteLayer(RouteKind kind, Navigator *navigator)
    : QWidget(navigator)
    , m_kind(kind)
    , m_navigator(navigator)
    , m_completion(std::make_shared<RouteCompletion>())
{
    hide();
}

RouteLayer::~RouteLayer()
{
    // The content dies with the layer; that is not a close by someone else.
    QObject::disconnect(m_contentConnection);
}

RouteLayer *RouteLayer::containing(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *layer = qobject_cast<const RouteLayer *>(w))
            return const_cast<RouteLayer *>(layer);
    }
    return nullptr;
}

QWidget *RouteLayer::opener() const
{
    // Parents outlive their children, so the first one alive is the deepest survivor.
    for (const QPointer<QWidget> &w : m_openerChain) {
        if (w)
            return w;
    }
    return nullptr;
}

void RouteLayer::setOpener(const QWidget *opener)
{
    m_openerChain.clear();
    if (!opener || opener == this || isAncestorOf(opener))
        return;
    for (const QWidget *w = opener; w; w = w->parentWidget()) {
        m_openerChain.append(const_cast<QWidget *>(w));
        if (qobject_cast<const RouteLayer *>(w))
            break;
    }
}

void RouteLayer::watchContent(QWidget *content)
{
    QObject::disconnect(m_contentConnection);
    m_content = content;
    if (!content)
        return;
    m_contentConnection = connect(content, &QObject::destroyed, this, [this] {
        m_content = nullptr;
        Q_EMIT contentDestroyed();
    });
}

void RouteLayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void RouteLayer::keyPressEvent(QKeyEvent *event)
{
    // Reached only when the focused widget inside the route left Escape alone.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        m_navigator->dismiss(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "moc_route_layer.cpp"
