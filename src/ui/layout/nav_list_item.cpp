#include "ui/layout/nav_list_item.h"

#include "ui/layout/nav_list.h"

#include "ui/widgets/elided_label.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/literal_text.h"
#include "ui/widgets/row_names.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QToolTip>

namespace {
const QColor selectedInk(0x1D, 0x4E, 0xD8);
const QColor selectedFill(0xEF, 0xF6, 0xFF);
const QColor slate(0x64, 0x74, 0x8B);

// A row for a screen reader: an item of the list of sections that is selected when its section is
// the one shown, and for a group whether its members are showing under it. Pressing it opens its
// section, as a click does.
class NavListItemAccessible : public QAccessibleWidget {
public:
    explicit NavListItemAccessible(NavListItem *item)
        : QAccessibleWidget(item, QAccessible::ListItem)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = item()->isSelected();
        if (const std::optional<bool> expanded = item()->isExpanded()) {
            state.expandable = true;
            state.expanded = *expanded;
            state.collapsed = !*expanded;
        }
        return state;
    }

    // An item of the list itself, not of the box that holds it.
    QAccessibleInterface *parent() const override
    {
        for (QWidget *above = widget()->parentWidget(); above; above = above->parentWidget()) {
            if (auto *list = qobject_cast<NavList *>(above))
                return QAccessible::queryAccessibleInterface(list);
        }
        return QAccessibleWidget::parent();
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction() && item()->isEnabled())
            item()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    NavListItem *item() const { return static_cast<NavListItem *>(widget()); }
};

QAccessibleInterface *navListItemFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("NavListItem"))
        return new NavListItemAccessible(static_cast<NavListItem *>(object));
    return nullptr;
}

} // namespace

NavListItem::NavListItem(Variant variant, NavSection section, bool isChild, const AppTheme &theme, QWidget *parent)
    : QAbstractButton(parent)
    , m_section(section)
    , m_child(isChild)
    , m_variant(variant)
    , m_theme(theme)
    , m_iconSize(variant == Variant::Sidebar ? (isChild ? 16 : 18) : (isChild ? 18 : 21))
{
    static const bool accessible = (QAccessible::installFactory(navListItemFactory), true);
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("navItem"));
    setProperty("section", int(section));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    const QString text = NavSectionX::label(section);
    setText(literalText(text));
    setAccessibleName(text);

    const bool sidebar = variant == Variant::Sidebar;
    const int left = sidebar ? (isChild ? 48 : 16) : (isChild ? 32 : 16);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(left, 0, 8, 0);
    // Rows keep one height whether or not they carry the expand control.
    setFixedHeight(sidebar ? 46 : 44);
    row->setSpacing(16);

    const NavIcon icon = NavSectionX::icon(section);
    m_icon = createIconLabel(icon.name, m_iconSize, slate, icon.style, this);
    row->addWidget(m_icon);

    // Long report names must not widen the list past the sidebar: they are cut with "…", and the
    // row's name and tooltip keep them whole.
    m_label = createElidedLabel(text, theme, {.role = isChild ? AppTheme::BodyMedium : AppTheme::TitleMedium}, this);
    m_label->setAccessibleName(text);
    applyInk();
    row->addWidget(m_label, 1);
    for (QLabel *child : findChildren<QLabel *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NavListItem::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    applyInk();
    update();
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void NavListItem::applyInk()
{
    const QColor ink = m_selected ? selectedInk : slate;
    const NavIcon icon = NavSectionX::icon(m_section);
    m_icon->setPixmap(AppIcons::pixmap(icon.name, m_iconSize, ink, icon.style, m_icon->devicePixelRatioF()));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, ink);
    m_label->setPalette(palette);
}

void NavListItem::setTrailing(bool expanded)
{
    if (m_expanded == expanded)
        return;
    if (!m_trailing) {
        m_trailing = new QToolButton(this);
        m_trailing->setObjectName(QStringLiteral("navExpand"));
        m_trailing->setAutoRaise(true);
        m_trailing->setCursor(Qt::PointingHandCursor);
        // 18 pixels with 4 around, so a group row is as tall as the others.
        m_trailing->setFixedSize(26, 26);
        connect(m_trailing, &QToolButton::clicked, this, &NavListItem::trailingTapped);
        static_cast<QHBoxLayout *>(layout())->addWidget(m_trailing);
        m_trailing->show();
    }
    const QString name = expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more");
    m_trailing->setIcon(AppIcons::icon(name, slate, AppIcons::Style::Rounded));
    m_trailing->setIconSize(QSize(18, 18));
    const QString tip = expanded ? QStringLiteral("Collapse") : QStringLiteral("Expand");
    // Every group has one: say which. Named before its tooltip, which would otherwise name it.
    m_trailing->setAccessibleName(nameInRow(tip, NavSectionX::label(m_section)));
    m_trailing->setToolTip(tip);
    m_trailing->setProperty("expanded", expanded);
    const bool turned = m_expanded.has_value();
    m_expanded = expanded;
    if (turned) {
        QAccessible::State changed;
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

bool NavListItem::isLabelCut() const
{
    return m_label->text() != m_label->fullText();
}

bool NavListItem::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // Only a cut name has more to show.
        if (isLabelCut())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), m_label->fullText(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractButton::event(event);
}

void NavListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill;
    if (m_selected)
        fill = selectedFill;
    else if (underMouse() || hasFocus()) {
        fill = m_theme.colors().onSurface;
        fill.setAlphaF(0.05);
    }
    if (!fill.isValid())
        return;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, fill);
}

#include "moc_nav_list_item.cpp"
