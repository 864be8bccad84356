/*
 * Lists the user's stores as tiles and lets one be chosen or a new one be created. The constructor
 * builds the fixed parts once; refresh rebuilds the tiles, the error and the create button's state
 * each time the controller signals a change. A tap travels from the tile through its callback to
 * selectOrganization, and its effect comes back through that same signal. Tiles are therefore
 * short-lived, and nothing may hold on to one across a refresh.
 */
#include "features/organization/store_picker_screen.h"

#include "ui/widgets/arrow_key_column.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/layout/store_avatar.h"
#include "core/organization/organization_controller.h"
#include "core/permissions/role_display.h"
#include "ui/theme/app_icons.h"
#include "features/organization/organization_pages.h"
#include "features/organization/screen_focus.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QAbstractButton>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int pickerColumnWidth = 480;
const QColor avatarFill(0xEF, 0xF6, 0xFF);
const QColor avatarLetter(0x1D, 0x4E, 0xD8);

QLabel *pickerText(const QString &content, const AppTheme &theme, AppTheme::TextRole role, QWidget *parent,
             TextColor color = TextColor::Role)
{
    return createLabel(content, theme, {.role = role, .color = color}, parent);
}

// A pale circle of 40 pixels with the letter in blue.
QPixmap avatarPixmap(const QString &letter, const QFont &font)
{
    return letterAvatar(letter, 40, avatarFill, avatarLetter, font);
}

// The picker's row: a bordered card with the avatar, the name over the role, and a chevron; a
// button named by the store and its role.
class StoreTile : public QAbstractButton {
public:
    // The busy flag is fixed for the life of the tile. A change of state reaches the screen as a
    // new set of tiles, not as an update to this one.
    StoreTile(const OrganizationMembership &membership, bool busy, const AppTheme &theme,
              std::function<void()> onTap)
        : m_busy(busy)
        , m_onTap(std::move(onTap))
        , m_surface(theme.colors().surface)
        , m_border(theme.colors().outlineVariant)
        , m_focus(theme.colors().primary)
    {
        setObjectName(QStringLiteral("storeTile"));
        setAccessibleName(membership.organization.name);
        setAccessibleDescription(roleLabel(membership.role));
        // Mouse, Space and Enter all end in the clicked signal, so this one test covers each way
        // to press the tile.
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (!m_busy)
                m_onTap();
        });
        // While busy the tile is left out of the Tab order and shows the plain arrow, but it keeps
        // its normal colours.
        setFocusPolicy(busy ? Qt::NoFocus : Qt::StrongFocus);
        setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(16);

        const QString letter = storeAvatarLetter(membership.organization.name);
        auto *avatar = new QLabel(this);
        avatar->setObjectName(QStringLiteral("avatar"));
        // The letter is drawn into a pixmap, so it is given as a name for assistive tools, which
        // cannot read it from the picture.
        avatar->setAccessibleName(letter);
        avatar->setPixmap(avatarPixmap(letter, theme.font(AppTheme::TitleMedium)));
        row->addWidget(avatar);

        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = pickerText(membership.organization.name, theme, AppTheme::TitleMedium, this);
        name->setObjectName(QStringLiteral("storeName"));
        texts->addWidget(name);
        auto *roleRow = new QHBoxLayout;
        roleRow->setSpacing(4);
        QLabel *icon = createIconLabel(roleIcon(membership.role), 14, theme.colors().mutedText,
                                       AppIcons::Style::Filled, this);
        icon->setObjectName(QStringLiteral("roleIcon"));
        roleRow->addWidget(icon);
        auto *role = pickerText(roleLabel(membership.role), theme, AppTheme::BodySmall, this, TextColor::Muted);
        role->setObjectName(QStringLiteral("roleLabel"));
        // The role text takes the spare width, which keeps the icon close to its left.
        roleRow->addWidget(role, 1);
        texts->addLayout(roleRow);
        row->addLayout(texts, 1);

        QLabel *chevron = createIconLabel(QStringLiteral("chevron_right"), 24, theme.colors().mutedText,
                                          AppIcons::Style::Filled, this);
        row->addWidget(chevron);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Keyboard focus is shown by the colour of the border alone. The shape is drawn half a
        // pixel in, so that the one-pixel line stays inside the widget.
        p.setPen(QPen(hasFocus() ? m_focus : m_border, 1));
        p.setBrush(m_surface);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Space is the button's own; Enter presses it too.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
            // click() emits clicked, so Enter passes the same busy test as the mouse.
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    bool m_busy;
    std::function<void()> m_onTap;
    QColor m_surface;
    QColor m_border;
    QColor m_focus;
};

} // namespace

// Lays out the heading, an empty column for the tiles, the error and the create button. refresh
// uses the row layout, the error label, the create button and the arrow-key helper, so all four
// have to exist before it is first called.
StorePickerScreen::StorePickerScreen(OrganizationController &controller, const AppTheme &theme, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_theme(theme)
{
    setObjectName(QStringLiteral("storePickerScreen"));
    QWidget *column = makeCentredScrollableColumn(this, pickerColumnWidth);

    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel *icon = createIconLabel(QStringLiteral("storefront"), 40, theme.colors().primary, AppIcons::Style::Filled,
                                   column);
    layout->addWidget(icon);
    layout->addSpacing(16);
    layout->addWidget(pickerText(QStringLiteral("Choose a store"), theme, AppTheme::HeadlineMedium, column));
    layout->addSpacing(4);
    layout->addWidget(pickerText(QStringLiteral("This account has access to more than one store."), theme,
                           AppTheme::BodyMedium, column));
    layout->addSpacing(32);
    // Left empty here and kept as a member: refresh fills this inner layout and empties it again
    // without disturbing the widgets around it.
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(8);
    layout->addLayout(m_rows);

    m_error = pickerText(QString(), theme, AppTheme::BodyMedium, column, TextColor::Error);
    m_error->setObjectName(QStringLiteral("pickerError"));
    layout->addSpacing(8);
    layout->addWidget(m_error);
    layout->addSpacing(16);

    m_create = new QPushButton(QStringLiteral("Create a new store"), column);
    m_create->setObjectName(QStringLiteral("createStoreButton"));
    m_create->setProperty("variant", QStringLiteral("secondary"));
    m_create->setIcon(AppIcons::icon(QStringLiteral("add"), theme.colors().secondaryText));
    // The new page is opened without waiting for its result. A store created there shows up here
    // when the controller signals the change.
    connect(m_create, &QPushButton::clicked, this, [this] {
        if (!m_controller.isBusy())
            (void)openCreateShopScreen(this);
    });
    layout->addWidget(m_create);

    m_arrows = new ArrowKeyColumn(this);
    connect(&m_controller, &OrganizationController::changed, this, &StorePickerScreen::refresh);
    refresh();
}

// Throws away all the tiles and builds them again from the controller's memberships, then updates
// the rest of the screen. With no memberships the column is simply empty.
void StorePickerScreen::refresh()
{
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        // deleteLater, not delete: this can run while a tile is still handling its own click, and
        // that tile and the callback it holds must live until the click has returned. The layout
        // item is separate from the widget and can go at once.
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    const bool busy = m_controller.isBusy();
    QList<QWidget *> tiles;
    for (const OrganizationMembership &membership : m_controller.memberships()) {
        // The id is copied into the callback, because the membership it comes from may be replaced
        // before the tile is tapped.
        const QString id = membership.organization.id;
        auto *tile = new StoreTile(membership, busy, m_theme, [this, id] {
            // Asks the controller afresh at the tap, whereas the tile's own flag dates from when
            // it was built.
            if (!m_controller.isBusy())
                (void)m_controller.selectOrganization(id);
        });
        m_rows->addWidget(tile);
        tiles.append(tile);
    }
    // The helper must be given the new tiles after each rebuild, as the ones it had are about to
    // be deleted.
    m_arrows->setRows(tiles);
    const std::optional<QString> &error = m_controller.errorMessage();
    // Hidden when there is no error, so that an empty label takes up no room above the button.
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_create->setEnabled(!busy);
}

// The constructor gives no widget the focus, so this is what puts the keyboard on the screen. The
// request is queued and does nothing if a visible widget in the window already has the focus.
void StorePickerScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first store takes the keyboard.
    takeFocusOnceShown(this);
}

#include "moc_store_picker_screen.cpp"
