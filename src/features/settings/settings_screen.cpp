#include "features/settings/settings_screen.h"

#include "core/organization/organization_controller.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "features/settings/account_section.h"
#include "features/settings/data_backup_section.h"
#include "features/settings/data_export_section.h"
#include "features/settings/invoice_numbering_section.h"
#include "features/settings/invoice_theme_section.h"
#include "features/settings/printing_section.h"
#include "features/settings/shop_profile_section.h"
#include "features/settings/stores_section.h"
#include "features/settings/tax_section.h"
#include "features/settings/units_section.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/scrollable_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int settingsCardGap = 32;

// The card with the gap below it, so both go when the card is hidden.
QWidget *spacedCard(QWidget *card, int gapBelow)
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, gapBelow);
    layout->addWidget(card);
    return holder;
}

} // namespace

SettingsScreen::SettingsScreen(const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("settingsScreen"));
    const AppTheme &theme = AppTheme::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *page = new QWidget(this);
    outer->addWidget(page);
    QWidget *content = makeScrollablePage(page);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    column->addWidget(createLabel(QStringLiteral("Settings"), theme, {.role = AppTheme::HeadlineMedium}, content));
    column->addSpacing(24);
    const QList<QWidget *> storeCards{
        new ShopProfileSection(theme, session),
        new InvoiceThemeSection(theme, session.organization()),
        new InvoiceNumberingSection(theme, session.organization()),
        new PrintingSection(theme, session.preferences(), session.printService()),
        new UnitsSection(theme, session),
        new TaxSection(theme, session),
        new DataExportSection(theme, session),
    };
    for (QWidget *card : storeCards)
        column->addWidget(spacedCard(card, settingsCardGap));
    m_backup = spacedCard(new DataBackupSection(theme, session), settingsCardGap);
    column->addWidget(m_backup);
    column->addWidget(spacedCard(new StoresSection(theme, session.organization()), settingsCardGap));
    column->addWidget(spacedCard(new AccountSection(theme, session.auth()), 48));
    column->addStretch(1);

    connect(&session.organization(), &OrganizationController::changed, this, &SettingsScreen::refresh);
    refresh();
}

void SettingsScreen::refresh()
{
    m_backup->setVisible(m_session.permissions().canManage(PermissionModule::Settings));
}

#include "moc_settings_screen.cpp"
