#include "ui/layout/nav_list_item.h"

#include "ui/widgets/label_factory.h"
#include "ui/widgets/literal_text.h"
#include "ui/widgets/row_names.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {
const QColor selectedInk(0x1D, 0x4E, 0xD8);
const QColor selectedFill(0xEF, 0xF6, 0xFF);
const QColor slate(0x64, 0x74, 0x8B);
} // namespace

NavListItem::NavListItem(Variant variant, NavSection section, bool selected, bool isChild, const AppTheme &theme,
                         QWidget *parent)
    : QAbstractButton(parent)
    , m_section(section)
    , m_selected(selected)
    , m_child(isChild)
    , m_variant(variant)
    , m_theme(theme)
{
    setObjectName(QStringLiteral("navItem"));
    setProperty("section", int(section));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    const QString text = NavSectionX::label(section);
    setText(literalText(text));
    setAccessibleName(text);

    const bool sidebar = variant == Variant::Sidebar;
    const int iconSize = sidebar ? (isChild ? 16 : 18) : (isChild ? 18 : 21);
    const int left = sidebar ? (isChild ? 48 : 16) : (isChild ? 32 : 16);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(left, 0, 8, 0);
    // Rows keep one height whether or not they carry the expand control.
    setFixedHeight(sidebar ? 46 : 44);
    row->setSpacing(16);

    const QColor ink = selected ? selectedInk : slate;
    const NavIcon icon = NavSectionX::icon(section);
    auto *iconLabel = new QLabel(this);
    iconLabel->setPixmap(AppIcons::pixmap(icon.name, iconSize, ink, icon.style, devicePixelRatioF()));
    iconLabel->setFixedSize(iconSize, iconSize);
    row->addWidget(iconLabel);

    QLabel *label = createLabel(text, theme,
                                {.role = isChild ? AppTheme::BodyMedium : AppTheme::TitleMedium, .wordWrap = false},
                                this);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
    // Long report names must not widen the list past the sidebar.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(label, 1);
    for (QLabel *child : findChildren<QLabel *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NavListItem::setTrailing(bool expanded)
{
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
