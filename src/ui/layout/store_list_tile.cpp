#include "ui/layout/store_list_tile.h"

#include "ui/widgets/label_factory.h"
#include "ui/layout/store_avatar.h"
#include "core/permissions/role_display.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The store rows' own colours: the selected blue, its pale fill, the idle avatar and the role.
const QColor selectedBlue(0x1D, 0x4E, 0xD8);
const QColor selectedTileFill(0xEF, 0xF6, 0xFF);
const QColor idleAvatar(0xE2, 0xE8, 0xF0);
constexpr int avatarRadius = 16;
constexpr int tileCornerRadius = 10;

// The avatar: a filled circle with the store's letter in white.
QPixmap avatar(const QString &letter, const QColor &fill, const AppTheme &theme)
{
    QFont font = theme.font(AppTheme::LabelLarge);
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return letterAvatar(letter, avatarRadius * 2, fill, Qt::white, font);
}

} // namespace

StoreListTile::StoreListTile(OrganizationMembership membership, bool selected, const AppTheme &theme, QWidget *parent)
    : QAbstractButton(parent)
    , m_membership(std::move(membership))
    , m_selected(selected)
    , m_hoverFill(theme.colors().lightFill)
    , m_focusColor(theme.colors().primary)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_membership.organization.name);
    setAccessibleDescription(roleLabel(m_membership.role) + (selected ? QStringLiteral(", current store") : QString()));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_busy)
            Q_EMIT tapped();
    });
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(16);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("avatar"));
    picture->setPixmap(avatar(storeAvatarLetter(m_membership.organization.name), selected ? selectedBlue : idleAvatar, theme));
    picture->setAccessibleName(storeAvatarLetter(m_membership.organization.name));
    row->addWidget(picture, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = createLabel(m_membership.organization.name, theme, {.role = AppTheme::BodyLarge, .wordWrap = false},
                             this);
    name->setObjectName(QStringLiteral("storeName"));
    QFont nameFont = name->font();
    nameFont.setWeight(selected ? QFont::Bold : QFont::Medium);
    name->setFont(nameFont);
    if (selected) {
        QPalette namePalette = name->palette();
        namePalette.setColor(QPalette::WindowText, selectedBlue);
        name->setPalette(namePalette);
    }
    texts->addWidget(name);
    auto *role = createLabel(roleLabel(m_membership.role), theme,
                             {.role = AppTheme::BodySmall, .color = TextColor::Muted, .wordWrap = false}, this);
    role->setObjectName(QStringLiteral("roleLabel"));
    texts->addWidget(role);
    row->addLayout(texts, 1);

    if (selected) {
        QLabel *check = createIconLabel(QStringLiteral("check_circle"), 20, selectedBlue, AppIcons::Style::Filled, this);
        check->setObjectName(QStringLiteral("selectedMark"));
        row->addWidget(check, 0, Qt::AlignVCenter);
    }
}

void StoreListTile::setBusy(bool busy)
{
    m_busy = busy;
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void StoreListTile::paintEvent(QPaintEvent *)
{
    QColor fill = m_selected ? selectedTileFill : QColor(Qt::transparent);
    if (!m_selected && m_hovered && !m_busy)
        fill = m_hoverFill;
    if (fill.alpha() == 0 && !hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(hasFocus() ? QPen(m_focusColor, 1) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), tileCornerRadius, tileCornerRadius);
}

void StoreListTile::keyPressEvent(QKeyEvent *event)
{
    // Space is the button's own; Enter presses it too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void StoreListTile::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void StoreListTile::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

#include "moc_store_list_tile.cpp"
