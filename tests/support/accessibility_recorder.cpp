#include "support/accessibility_recorder.h"

#include <QWidget>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

AccessibilityRecorder *AccessibilityRecorder::s_current = nullptr;

namespace {

QPlatformAccessibility *platformAccessibility()
{
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

bool kept(QAccessible::Event type)
{
    switch (type) {
    case QAccessible::Focus:
    case QAccessible::ActiveDescendantChanged:
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::Selection:
    case QAccessible::SelectionAdd:
    case QAccessible::Alert:
    case QAccessible::ObjectShow:
    case QAccessible::ValueChanged:
        return true;
    default:
        return false;
    }
}

// Whether iface lies in the list of a combo box whose list is not open.
bool inClosedDropDown(QAccessibleInterface *iface)
{
    if (!iface || iface->role() != QAccessible::ListItem)
        return false;
    QAccessibleInterface *parent = iface->parent();
    for (int hops = 0; parent && hops < 8; ++hops, parent = parent->parent()) {
        if (parent->role() == QAccessible::ComboBox)
            return !(parent->state().expanded);
    }
    return false;
}

bool nameDue(QAccessible::Role role)
{
    return role != QAccessible::EditableText && role != QAccessible::StaticText;
}

} // namespace

QString HeardEvent::line() const
{
    QString kind = QString::number(int(type), 16);
    switch (type) {
    case QAccessible::Focus: kind = QStringLiteral("focus"); break;
    case QAccessible::ActiveDescendantChanged: kind = QStringLiteral("current"); break;
    case QAccessible::NameChanged: kind = QStringLiteral("name"); break;
    case QAccessible::DescriptionChanged: kind = QStringLiteral("description"); break;
    case QAccessible::Selection:
    case QAccessible::SelectionAdd: kind = QStringLiteral("selected"); break;
    case QAccessible::Alert: kind = QStringLiteral("alert"); break;
    case QAccessible::ObjectShow: kind = QStringLiteral("shown"); break;
    case QAccessible::ValueChanged: kind = QStringLiteral("value"); break;
    default: break;
    }
    QString text = QStringLiteral("%1%2 role %3 '%4'")
                       .arg(suspect ? QStringLiteral("! ") : QStringLiteral("  "), kind)
                       .arg(int(role), 0, 16)
                       .arg(name);
    if (!value.isEmpty())
        text += QStringLiteral(" = '%1'").arg(value);
    if (!why.isEmpty())
        text += QStringLiteral("  [%1]").arg(why);
    return text;
}

AccessibilityRecorder::AccessibilityRecorder()
{
    Q_ASSERT(!s_current);
    s_current = this;
    m_previous = QAccessible::installUpdateHandler(&AccessibilityRecorder::handle);
    if (QPlatformAccessibility *platform = platformAccessibility())
        platform->setActive(true);
}

AccessibilityRecorder::~AccessibilityRecorder()
{
    if (QPlatformAccessibility *platform = platformAccessibility())
        platform->setActive(false);
    QAccessible::installUpdateHandler(m_previous);
    s_current = nullptr;
}

void AccessibilityRecorder::handle(QAccessibleEvent *event)
{
    if (s_current)
        s_current->record(event);
}

void AccessibilityRecorder::record(QAccessibleEvent *event)
{
    if (!kept(event->type()))
        return;
    QAccessibleInterface *iface = event->accessibleInterface();
    if (!iface || !iface->isValid())
        return;
    HeardEvent heard;
    heard.type = event->type();
    heard.role = iface->role();
    heard.name = iface->text(QAccessible::Name);
    heard.value = iface->text(QAccessible::Value);
    heard.state = iface->state();
    heard.rect = iface->rect();
    heard.object = iface->object();
    heard.id = QAccessible::uniqueId(iface);
    // An item announced as a list's current item is heard as focus moving onto it.
    if (heard.type == QAccessible::Focus && event->child() >= 0)
        heard.type = QAccessible::ActiveDescendantChanged;
    // Only the focus moving, or a list's current item, is spoken as where the user is.
    if (heard.type == QAccessible::Focus || heard.type == QAccessible::ActiveDescendantChanged) {
        QStringList why;
        auto *widget = qobject_cast<QWidget *>(heard.object.data());
        if (heard.state.invisible || heard.state.offscreen || (widget && !widget->isVisible()))
            why << QStringLiteral("not showing");
        if (heard.rect.width() <= 0 || heard.rect.height() <= 0)
            why << QStringLiteral("zero size");
        if (nameDue(heard.role) && heard.name.trimmed().isEmpty())
            why << QStringLiteral("no name");
        if (inClosedDropDown(iface))
            why << QStringLiteral("item of a closed drop-down");
        heard.suspect = !why.isEmpty();
        heard.why = why.join(QStringLiteral(", "));
    }
    m_events.append(heard);
}

QList<HeardEvent> AccessibilityRecorder::events(QAccessible::Event type) const
{
    QList<HeardEvent> out;
    for (const HeardEvent &e : m_events) {
        if (e.type == type)
            out.append(e);
    }
    return out;
}

QList<HeardEvent> AccessibilityRecorder::focusMoves() const
{
    QList<HeardEvent> out;
    for (const HeardEvent &e : m_events) {
        if (e.type == QAccessible::Focus || e.type == QAccessible::ActiveDescendantChanged)
            out.append(e);
    }
    return out;
}

QStringList AccessibilityRecorder::focusNames() const
{
    QStringList out;
    for (const HeardEvent &e : focusMoves())
        out << e.name;
    return out;
}

QStringList AccessibilityRecorder::spoken() const
{
    QStringList lines;
    for (const HeardEvent &e : m_events) {
        if (e.type == QAccessible::Focus || e.type == QAccessible::ActiveDescendantChanged)
            lines << QStringLiteral("focus: ") + e.name;
        else if (e.type == QAccessible::ObjectShow
                 && (e.role == QAccessible::Notification || e.role == QAccessible::AlertMessage))
            lines << QStringLiteral("shown: ") + e.name;
    }
    return lines;
}

QList<HeardEvent> AccessibilityRecorder::suspects() const
{
    QList<HeardEvent> out;
    for (const HeardEvent &e : m_events) {
        if (e.suspect)
            out.append(e);
    }
    return out;
}

QString AccessibilityRecorder::transcript() const
{
    QStringList lines;
    for (const HeardEvent &e : m_events)
        lines << e.line();
    return lines.join(QLatin1Char('\n'));
}
