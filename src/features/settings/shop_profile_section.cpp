#include "features/settings/shop_profile_section.h"

#include "core/common/gstin_check.h"
#include "core/organization/organization_controller.h"
#include "core/session/store_session.h"
#include "features/settings/logo_preview.h"
#include "features/settings/settings_fields.h"
#include "platform/files/file_dialogs.h"
#include "platform/ui/navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/label_factory.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ShopProfileSection::ShopProfileSection(const AppTheme &theme, const StoreSession &session, QWidget *parent)
    : StoreSettingsCard(theme, session.organization(), QStringLiteral("Shop profile"), parent)
    , m_files(session.fileDialogs())
{
    QVBoxLayout *column = this->column();
    QWidget *body = column->parentWidget();

    auto *logoRow = new QHBoxLayout;
    logoRow->setSpacing(16);
    m_logo = new LogoPreview(theme, session.httpClient(), body);
    logoRow->addWidget(m_logo, 0, Qt::AlignTop);
    auto *logoText = new QVBoxLayout;
    logoText->setSpacing(0);
    logoText->addWidget(createLabel(QStringLiteral("Logo"), theme, {.role = AppTheme::TitleSmall}, body));
    logoText->addSpacing(4);
    logoText->addWidget(createLabel(QStringLiteral("Kept with the shop's profile and shown here; invoices are "
                                                   "printed without it. PNG, JPEG, or WebP, up to 2MB."),
                                    theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, body));
    logoText->addSpacing(8);
    m_upload = new QPushButton(AppIcons::icon(QStringLiteral("upload"), theme.colors().primary),
                               QStringLiteral("Upload logo"), body);
    m_upload->setObjectName(QStringLiteral("uploadLogoButton"));
    m_upload->setProperty("variant", QStringLiteral("secondary"));
    connect(m_upload, &QPushButton::clicked, this, [this] { (void)pickAndUploadLogo(); });
    logoText->addWidget(m_upload, 0, Qt::AlignLeft);
    logoRow->addLayout(logoText, 1);
    column->addLayout(logoRow);
    column->addSpacing(24);

    m_name = settingsField(theme, QStringLiteral("Shop name"), QStringLiteral("shopNameField"), body);
    m_address = settingsField(theme, QStringLiteral("Address (optional)"), QStringLiteral("addressField"), body);
    m_phone = settingsField(theme, QStringLiteral("Phone (optional)"), QStringLiteral("phoneField"), body);
    m_phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = settingsField(theme, QStringLiteral("Email (optional)"), QStringLiteral("emailField"), body);
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_gstin = settingsField(theme, QStringLiteral("GSTIN (optional)"), QStringLiteral("gstinField"), body);
    // A hint to the input method only: what is typed stays as typed.
    m_gstin->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly);
    column->addWidget(m_name);
    column->addWidget(m_address);
    auto *contacts = new QHBoxLayout;
    contacts->setSpacing(16);
    contacts->addWidget(m_phone, 1);
    contacts->addWidget(m_email, 1);
    column->addLayout(contacts);
    column->addWidget(m_gstin);

    m_gls = new QCheckBox(QStringLiteral("Show GLS on bills"), body);
    m_gls->setObjectName(QStringLiteral("glsSwitch"));
    m_gls->setProperty("variant", QStringLiteral("switch"));
    column->addWidget(m_gls);
    column->addWidget(createLabel(QStringLiteral("Off by default -- when on, bills that carry GLS show it as a line "
                                                 "of their totals."),
                                  theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, body));

    addSaveRow(theme, QStringLiteral("Save"), QStringLiteral("saveProfileButton"), QStringLiteral("profileError"));
    connect(saveButton(), &QPushButton::clicked, this, [this] { (void)save(); });

    connect(&m_controller, &OrganizationController::changed, this, &ShopProfileSection::refresh);
    refresh();
}

void ShopProfileSection::fillFrom()
{
    const Organization &store = *m_controller.organization();
    m_name->setText(store.name);
    m_address->setText(store.address.value_or(QString()));
    m_phone->setText(store.phone.value_or(QString()));
    m_email->setText(store.email.value_or(QString()));
    m_gstin->setText(store.gstin.value_or(QString()));
    m_gls->setChecked(store.glsEnabled);
    m_filled = true;
    noteFilled();
}

void ShopProfileSection::refill()
{
    if (m_controller.organization())
        fillFrom();
}

void ShopProfileSection::refresh()
{
    const std::optional<Organization> &store = m_controller.organization();
    if (store && !m_filled)
        fillFrom();
    const bool busy = m_controller.isBusy();
    const bool editable = canEdit();
    m_logo->setUrl(store ? store->logoUrl : std::nullopt);
    m_upload->setText(store && store->logoUrl && !store->logoUrl->isEmpty() ? QStringLiteral("Change logo")
                                                                           : QStringLiteral("Upload logo"));
    m_upload->setVisible(editable);
    m_upload->setEnabled(store.has_value() && !busy);
    for (AppTextField *field : {m_name, m_address, m_phone, m_email, m_gstin})
        field->lineEdit()->setReadOnly(!editable);
    m_gls->setEnabled(editable);
    refreshSaveRow(true);
}

QCoro::Task<> ShopProfileSection::save()
{
    if (!m_controller.organization() || m_controller.isBusy() || !canEdit())
        co_return;
    const std::optional<QString> gstinProblem = GstinCheck::fieldProblem(m_gstin->text());
    m_gstin->setErrorText(gstinProblem.value_or(QString()));
    if (AppTextField::focusFirstError(this))
        co_return;
    OrganizationInput input;
    input.name = m_name->text().trimmed();
    input.address = m_address->text().trimmed();
    input.phone = m_phone->text().trimmed();
    input.email = m_email->text().trimmed();
    input.gstin = GstinCheck::normalised(m_gstin->text());
    input.glsEnabled = m_gls->isChecked();
    const QString done = QStringLiteral("Shop profile saved.");
    co_await sendUpdate(std::move(input), done);
}

QCoro::Task<> ShopProfileSection::pickAndUploadLogo()
{
    if (!m_controller.organization() || m_controller.isBusy() || !canEdit())
        co_return;
    QPointer<ShopProfileSection> guard(this);
    std::optional<OpenedFile> file;
    try {
        file = m_files.openFile(this, {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                       QStringLiteral("webp")},
                                kMaxLogoBytes);
    } catch (const FileTooLargeError &) {
        if (guard)
            ::showSnackBar(this, QStringLiteral("Choose an image of 2MB or less."));
        co_return;
    } catch (...) {
        if (guard)
            ::showSnackBar(this, QStringLiteral("Could not read the selected image."));
        co_return;
    }
    // The file dialog runs its own loop, in which the section may have gone (a sign-in that ended).
    if (!guard || !file)
        co_return;

    bool uploaded = false;
    try {
        uploaded = co_await m_controller.uploadLogo(file->content, file->name);
    } catch (...) {
        // uploadLogo keeps its failures in the controller.
    }
    if (!guard)
        co_return;
    if (uploaded)
        ::showSnackBar(this, QStringLiteral("Logo uploaded."));
    else if (m_controller.errorMessage())
        ::showSnackBar(this, *m_controller.errorMessage());
}

#include "moc_shop_profile_section.cpp"
