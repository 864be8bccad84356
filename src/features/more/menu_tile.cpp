/*
 * Builds a button that shows a section's icon over its label and paints its own frame. The
 * constructor lays out both labels inside the button, paintEvent draws the box beneath them, and
 * the size methods share kAspect so that the height follows from the width.
 */
#include "features/more/menu_tile.h"

#include "ui/widgets/label_factory.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// Each tile is 1.2 times as wide as it is high.
constexpr double kAspect = 1.2;
} // namespace

MenuTile::MenuTile(NavSection section, const AppTheme &theme, QWidget *parent)
    : QAbstractButton(parent)
    , m_section(section)
{
    setObjectName(QStringLiteral("menuTile"));
    const QString label = NavSectionX::label(section);
    // paintEvent does not draw the button's own text; the label created below shows it.
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    column->addStretch(1);
    const NavIcon icon = NavSectionX::icon(section);
    auto *iconLabel = new QLabel(this);
    iconLabel->setPixmap(
        AppIcons::pixmap(icon.name, AppTheme::kIconSize, QColor(0x1D, 0x4E, 0xD8), icon.style, devicePixelRatioF()));
    column->addWidget(iconLabel, 0, Qt::AlignHCenter);
    QLabel *text = createLabel(label, theme, {.role = AppTheme::BodySmall, .color = TextColor::Ink}, this);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Room for two lines of the label's font at most, so a long name cannot crowd out the icon.
    text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2);
    column->addWidget(text);
    column->addStretch(1);
    // Clicks and hover over the icon or the text then go to the tile itself.
    for (QLabel *child : findChildren<QLabel *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize MenuTile::sizeHint() const
{
    return QSize(96, heightForWidth(96));
}

int MenuTile::heightForWidth(int width) const
{
    // Truncated to whole pixels: 96 wide gives 80 high, 100 wide gives 83.
    return int(width / kAspect);
}

void MenuTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel in on each side, so the one-pixel outline lies wholly inside the tile.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    if (isDown() || underMouse())
        painter.fillPath(path, QColor(0, 0, 0, isDown() ? 20 : 10));
    painter.setPen(QPen(QColor(0xE2, 0xE8, 0xF0), 1));
    painter.drawPath(path);
}

#include "moc_menu_tile.cpp"
