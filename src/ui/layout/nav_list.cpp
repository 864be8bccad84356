#include "ui/layout/nav_list.h"

#include "ui/widgets/tab_order.h"

#include "ui/widgets/label_factory.h"
#include "core/organization/organization_controller.h"
#include "core/permissions/permission_map.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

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
    connect(&m_controller, &OrganizationController::changed, this, &NavList::rebuild);
    rebuild();
}

void NavList::setSelected(NavSection section)
{
    m_selected = section;
    for (const auto &[group, members] : navGroups()) {
        if (members.contains(section))
            m_expanded[group] = true;
    }
    rebuild();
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
        rebuild();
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
        if (!part)
            continue;
        // An item stands in a box of its own margins; a heading is read as it is.
        auto *item = part->findChild<NavListItem *>(QString(), Qt::FindDirectChildrenOnly);
        parts.append(item ? item : part);
    }
    return parts;
}

void NavList::rebuild()
{
    // Every row is built anew: the one that had the keyboard hands it to its successor before the
    // old rows go, or hiding it would throw the focus to whatever follows in the window.
    std::optional<NavSection> focusedSection;
    bool focusOnTrailing = false;
    QWidget *focus = window()->focusWidget();
    for (QWidget *w = focus; w && w != this && isAncestorOf(w); w = w->parentWidget()) {
        if (auto *item = qobject_cast<NavListItem *>(w)) {
            focusedSection = item->section();
            focusOnTrailing = w != focus;
            break;
        }
    }
    QList<QWidget *> old;
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget())
            old.append(widget);
        delete item;
    }
    build();
    // The new rows are made last: in Tab order they go where the list stands, before the page.
    placeContentInTabOrder(this);
    if (focusedSection) {
        for (NavListItem *item : findChildren<NavListItem *>()) {
            // Rows of earlier builds linger until deleted: only those in the column now count.
            if (item->section() != *focusedSection || m_column->indexOf(item->parentWidget()) < 0)
                continue;
            QWidget *target = focusOnTrailing && item->trailing() ? static_cast<QWidget *>(item->trailing()) : item;
            target->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    for (QWidget *widget : std::as_const(old)) {
        widget->hide();
        widget->deleteLater();
    }
}

void NavList::build()
{
    const PermissionMap &permissions = m_controller.permissions();
    const bool sidebar = m_variant == NavListItem::Variant::Sidebar;
    const QMargins outer = sidebar ? QMargins(8, 2, 8, 2) : QMargins(0, 2, 0, 2);
    const auto addItem = [&](NavSection section, bool isChild) {
        auto *item = new NavListItem(m_variant, section, section == m_selected, isChild, m_theme);
        auto *holder = new QWidget(this);
        auto *holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(outer);
        holderLayout->addWidget(item);
        m_column->addWidget(holder);
        holder->show();
        return item;
    };

    for (NavSection section : topLevelSections()) {
        if (!NavSectionX::isVisibleFor(section, permissions))
            continue;
        NavListItem *item = addItem(section, false);
        if (!NavSectionX::isGroup(section)) {
            connect(item, &QAbstractButton::clicked, this, [this, section] { m_onSelect(section); });
            continue;
        }
        const bool expanded = isExpanded(section);
        item->setTrailing(expanded);
        connect(item, &QAbstractButton::clicked, this, [this, section] {
            // The callback may replace this list (the drawer closes), so the expansion is set first.
            m_expanded[section] = true;
            const QPointer<NavList> guard(this);
            m_onSelect(landingOf(section));
            if (guard)
                rebuild();
        });
        connect(item, &NavListItem::trailingTapped, this, [this, section] {
            m_expanded[section] = !isExpanded(section);
            QMetaObject::invokeMethod(this, &NavList::rebuild, Qt::QueuedConnection);
        });
        if (!expanded)
            continue;
        for (NavSection member : navGroups().at(section)) {
            if (!NavSectionX::isVisibleFor(member, permissions))
                continue;
            const QString heading = headingBefore(member);
            if (!heading.isEmpty())
                addHeading(heading);
            NavListItem *child = addItem(member, true);
            connect(child, &QAbstractButton::clicked, this, [this, member] { m_onSelect(member); });
        }
    }
    // The wide layout has no bottom bar, so its list ends with the account page (stores, sign-out).
    if (sidebar) {
        NavListItem *account = addItem(NavSection::more, false);
        connect(account, &QAbstractButton::clicked, this, [this] { m_onSelect(NavSection::more); });
    }
}

void NavList::addHeading(const QString &text)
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
    heading->show();
}

#include "moc_nav_list.cpp"
