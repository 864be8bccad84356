#include "ui/layout/nav_list.h"

#include "ui/widgets/label_factory.h"
#include "core/organization/organization_controller.h"
#include "core/permissions/permission_map.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>


namespace {

// The list of sections for a screen reader: its items and its sub-group headings, top to bottom,
// without the boxes that hold them.
class NavListAccessible : public QAccessibleWidget {
public:
    explicit NavListAccessible(NavList *list)
        : QAccessibleWidget(list, QAccessible::List)
    {
    }

    int childCount() const override { return int(list()->readingOrder().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList parts = list()->readingOrder();
        return index >= 0 && index < parts.size() ? QAccessible::queryAccessibleInterface(parts.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        QWidget *part = child ? qobject_cast<QWidget *>(child->object()) : nullptr;
        return part ? int(list()->readingOrder().indexOf(part)) : -1;
    }

private:
    NavList *list() const { return static_cast<NavList *>(widget()); }
};

QAccessibleInterface *navListFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("NavList"))
        return new NavListAccessible(static_cast<NavList *>(object));
    return nullptr;
}

// Where a group's header tap lands: its first list, or the group's own overview.
NavSection landingOf(NavSection group)
{
    switch (group) {
    case NavSection::billing:
        return NavSection::sales;
    case NavSection::purchases:
        return NavSection::purchase;
    case NavSection::party:
        return NavSection::customers;
    case NavSection::productCatalog:
        return NavSection::products;
    default:
        return group;
    }
}

// The report sub-group that starts at section, or an empty text.
QString headingBefore(NavSection section)
{
    switch (section) {
    case NavSection::reportsSales:
        return QStringLiteral("Financial Report");
    case NavSection::reportsStockSummary:
        return QStringLiteral("Inventory Report");
    case NavSection::reportsGst:
        return QStringLiteral("GST Report");
    default:
        return {};
    }
}

} // namespace

NavList::NavList(NavListItem::Variant variant, OrganizationController &controller, NavSection selected,
                 NavigateCallback onSelect, const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_variant(variant)
    , m_controller(controller)
    , m_selected(selected)
    , m_onSelect(std::move(onSelect))
    , m_theme(theme)
    , m_column(new QVBoxLayout(this))
{
    static const bool accessible = (QAccessible::installFactory(navListFactory), true);
    Q_UNUSED(accessible);
    setAccessibleName(QStringLiteral("Sections"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    for (const auto &[group, members] : navGroups())
        m_expanded[group] = group == selected || members.contains(selected);
    build();
    refresh();
    connect(&m_controller, &OrganizationController::changed, this, &NavList::refresh);
}

void NavList::setSelected(NavSection section)
{
    m_selected = section;
    for (const auto &[group, members] : navGroups()) {
        if (members.contains(section))
            m_expanded[group] = true;
    }
    refresh();
}

void NavList::expandSelected()
{
    bool changed = false;
    for (const auto &[group, members] : navGroups()) {
        if (members.contains(m_selected) && !isExpanded(group)) {
            m_expanded[group] = true;
            changed = true;
        }
    }
    if (changed)
        refresh();
}

NavListItem *NavList::selectedItem() const
{
    for (const Row &row : m_rows) {
        if (row.item->section() == m_selected && !row.holder->isHidden())
            return row.item;
    }
    return nullptr;
}

bool NavList::isExpanded(NavSection group) const
{
    const auto it = m_expanded.find(group);
    return it != m_expanded.end() && it->second;
}

QWidgetList NavList::readingOrder() const
{
    QWidgetList parts;
    for (int i = 0; i < m_column->count(); ++i) {
        QWidget *part = m_column->itemAt(i)->widget();
        if (!part || part->isHidden())
            continue;
        // An item stands in a box of its own margins; a heading is read as it is.
        auto *item = part->findChild<NavListItem *>(QString(), Qt::FindDirectChildrenOnly);
        parts.append(item ? item : part);
    }
    return parts;
}

void NavList::refresh()
{
    const PermissionMap &permissions = m_controller.permissions();
    QWidget *focus = window()->focusWidget();
    for (const Row &row : std::as_const(m_rows)) {
        const NavSection section = row.item->section();
        const bool shown =
            NavSectionX::isVisibleFor(section, permissions) && (!row.group || isExpanded(*row.group));
        row.item->setSelected(section == m_selected);
        if (NavSectionX::isGroup(section))
            row.item->setTrailing(isExpanded(section));
        // A member that had the keyboard when its group closed hands it to its group's row, or hiding
        // it would throw the focus to whatever follows in the window. Groups come before their members.
        if (!shown && row.group && focus && row.holder->isAncestorOf(focus)) {
            for (const Row &above : std::as_const(m_rows)) {
                if (above.item->section() == *row.group && !above.holder->isHidden())
                    above.item->setFocus(Qt::OtherFocusReason);
            }
        }
        row.holder->setVisible(shown);
        if (row.heading)
            row.heading->setVisible(shown);
    }
}

void NavList::build()
{
    for (NavSection section : topLevelSections()) {
        NavListItem *item = addItem(section, std::nullopt, nullptr);
        if (!NavSectionX::isGroup(section)) {
            connect(item, &QAbstractButton::clicked, this, [this, section] { m_onSelect(section); });
            continue;
        }
        // Made with its row, so Tab reaches it right after the row.
        item->setTrailing(isExpanded(section));
        connect(item, &QAbstractButton::clicked, this, [this, section] {
            // The callback may replace this list (the drawer closes), so the expansion is set first.
            m_expanded[section] = true;
            const QPointer<NavList> guard(this);
            m_onSelect(landingOf(section));
            if (guard)
                refresh();
        });
        connect(item, &NavListItem::trailingTapped, this, [this, section] {
            m_expanded[section] = !isExpanded(section);
            refresh();
        });
        for (NavSection member : navGroups().at(section)) {
            const QString heading = headingBefore(member);
            NavListItem *child = addItem(member, section, heading.isEmpty() ? nullptr : addHeading(heading));
            connect(child, &QAbstractButton::clicked, this, [this, member] { m_onSelect(member); });
        }
    }
    // The wide layout has no bottom bar, so its list ends with the account page (stores, sign-out).
    if (m_variant == NavListItem::Variant::Sidebar) {
        NavListItem *account = addItem(NavSection::more, std::nullopt, nullptr);
        connect(account, &QAbstractButton::clicked, this, [this] { m_onSelect(NavSection::more); });
    }
    for (const Row &row : std::as_const(m_rows)) {
        row.item->installEventFilter(this);
        if (row.item->trailing())
            row.item->trailing()->installEventFilter(this);
    }
}

bool NavList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool home = key->key() == Qt::Key_Home;
    if ((!home && key->key() != Qt::Key_End) || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QWidget::eventFilter(watched, event);
    // Left to the row, the key would reach the window and the focus would leave the list.
    QList<NavListItem *> shown;
    for (const Row &row : std::as_const(m_rows)) {
        if (!row.holder->isHidden())
            shown.append(row.item);
    }
    if (!shown.isEmpty())
        (home ? shown.first() : shown.last())->setFocus(Qt::OtherFocusReason);
    return true;
}

NavListItem *NavList::addItem(NavSection section, std::optional<NavSection> group, QWidget *heading)
{
    const bool sidebar = m_variant == NavListItem::Variant::Sidebar;
    auto *holder = new QWidget(this);
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(sidebar ? QMargins(8, 2, 8, 2) : QMargins(0, 2, 0, 2));
    auto *item = new NavListItem(m_variant, section, group.has_value(), m_theme, holder);
    holderLayout->addWidget(item);
    m_column->addWidget(holder);
    m_rows.append(Row{item, holder, group, heading});
    return item;
}

QWidget *NavList::addHeading(const QString &text)
{
    const bool sidebar = m_variant == NavListItem::Variant::Sidebar;
    auto *heading = new QWidget(this);
    heading->setObjectName(QStringLiteral("navHeading"));
    auto *layout = new QVBoxLayout(heading);
    layout->setContentsMargins(sidebar ? 16 : 8, 8, sidebar ? 16 : 8, 4);
    layout->setSpacing(4);
    auto *divider = new QFrame(heading);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    layout->addWidget(divider);
    QLabel *label = createLabel(text.toUpper(), m_theme, {.role = AppTheme::LabelSmall, .wordWrap = false}, heading);
    QFont font = label->font();
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x64, 0x74, 0x8B));
    label->setPalette(palette);
    label->setContentsMargins(sidebar ? 32 : 16, 0, 0, 0);
    layout->addWidget(label);
    m_column->addWidget(heading);
    return heading;
}

#include "moc_nav_list.cpp"
