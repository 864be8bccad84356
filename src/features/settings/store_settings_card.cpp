#include "features/settings/store_settings_card.h"

#include "core/organization/organization_controller.h"
#include "core/permissions/permission_map.h"
#include "features/settings/section_card.h"
#include "platform/ui/navigator.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/row_names.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

StoreSettingsCard::StoreSettingsCard(const AppTheme &theme, OrganizationController &controller, const QString &title,
                                     QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_title(title)
{
    auto *body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SectionCard(theme, title, body));
}

QPushButton *StoreSettingsCard::saveButton() const
{
    return m_save;
}

void StoreSettingsCard::addSaveRow(const AppTheme &theme, const QString &label, const QString &name,
                                   const QString &errorName)
{
    QWidget *body = m_column->parentWidget();
    m_error = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, body);
    m_error->setObjectName(errorName);
    m_column->addSpacing(8);
    m_column->addWidget(m_error);
    m_column->addSpacing(16);
    m_save = new BusyButton(label, theme.colors().onPrimary, body);
    m_save->setBusyText(QStringLiteral("Saving..."));
    m_save->setObjectName(name);
    // Several cards have a "Save": each says which card it saves.
    m_save->setAccessibleName(nameInRow(label, m_title));
    m_column->addWidget(m_save, 0, Qt::AlignRight);
}

bool StoreSettingsCard::canEdit() const
{
    return m_controller.permissions().canManage(PermissionModule::Settings);
}

void StoreSettingsCard::refreshSaveRow(bool allowed)
{
    const bool busy = m_controller.isBusy();
    m_error->setText(m_errorText.value_or(QString()));
    m_error->setVisible(m_errorText.has_value());
    m_save->setVisible(canEdit());
    m_save->setBusy(busy);
    m_save->setAllowed(allowed && m_controller.organization().has_value());
}

QCoro::Task<> StoreSettingsCard::sendUpdate(OrganizationInput input, QString successText)
{
    m_errorText.reset();
    refresh();
    QPointer<StoreSettingsCard> guard(this);
    bool saved = false;
    try {
        saved = co_await m_controller.updateShop(std::move(input));
    } catch (...) {
        // updateShop keeps its failures in the controller.
    }
    if (!guard)
        co_return;
    // A save refused because another store operation ran has no text and sent nothing.
    if (saved) {
        ::showSnackBar(this, successText);
    } else if (m_controller.errorMessage()) {
        m_errorText = m_controller.errorMessage();
        refresh();
    }
}

#include "moc_store_settings_card.cpp"
