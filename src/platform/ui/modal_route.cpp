#include "platform/ui/modal_route.h"

#include "platform/ui/navigator.h"
#include "platform/ui/route_style.h"
#include "platform/ui/route_surface.h"
#include "platform/ui/box_shadow.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>

namespace {
// Elevation 8: a shadow that spreads about as far as the card is lifted.
constexpr QPoint cardShadowOffset(0, 4);
constexpr qreal shadowBlur = 16;
// Whether the user typed into a text field of content (fields the program filled do not count).
bool holdsTypedText(const QWidget *content)
{
    if (!content)
        return false;
    const QList<QLineEdit *> lines = content->findChildren<QLineEdit *>();
    for (const QLineEdit *line : lines) {
        if (line->isModified() && !line->isReadOnly())
            return true;
    }
    const QList<QTextEdit *> texts = content->findChildren<QTextEdit *>();
    for (const QTextEdit *text : texts) {
        if (!text->isReadOnly() && text->document()->isModified())
            return true;
    }
    const QList<QPlainTextEdit *> plainTexts = content->findChildren<QPlainTextEdit *>();
    for (const QPlainTextEdit *text : plainTexts) {
        if (!text->isReadOnly() && text->document()->isModified())
            return true;
    }
    return false;
}

} // namespace

ModalRoute::ModalRoute(RouteKind kind, Navigator *navigator, QWidget *content)
    : RouteLayer(kind, navigator)
    , m_surface(new RouteSurface(content, this))
{
    watchContent(content);
    connect(m_surface, &RouteSurface::layoutRequested, this, [this] { layoutContent(); });
}

const RouteStyle &ModalRoute::style() const
{
    return navigator()->routeStyle();
}

void ModalRoute::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), style().scrim);
    if (m_surface->background().alpha() != 0) {
        BoxShadow(style().shadow, cardShadowOffset, shadowBlur).paint(&painter, m_surface->geometry(), m_surface->radius());
    }
}

void ModalRoute::mousePressEvent(QMouseEvent *event)
{
    // Only presses outside the surface get here; the surface keeps its own.
    m_pressedOnScrim = event->button() == Qt::LeftButton;
    event->accept();
}

void ModalRoute::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tapped = m_pressedOnScrim && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint())
        && !m_surface->geometry().contains(event->position().toPoint());
    m_pressedOnScrim = false;
    // A stray click beside a half-filled form must not throw away what was typed; Escape and
    // the form's own Cancel still close it.
    if (tapped && !holdsTypedText(content()))
        navigator()->dismiss(this);
}

void ModalRoute::wheelEvent(QWheelEvent *event)
{
    // The page beneath does not scroll under the scrim.
    event->accept();
}

#include "moc_modal_route.cpp"
