#pragma once

#include "features/settings/store_settings_card.h"

#include <qcorotask.h>

#include <optional>

class AppTextField;
class AppTheme;
class FileDialogs;
class LogoPreview;
class OrganizationController;
class QCheckBox;
class QPushButton;
class StoreSession;

// The "Shop profile" card: the shop's name, contact details, GSTIN, GLS switch and logo, as
// printed on invoices. The fields are filled once from the store and saved through the store
// controller; without manage rights on settings they only show the store's values.
class ShopProfileSection : public StoreSettingsCard {
    Q_OBJECT
public:
    // Logos above this size are refused before they are read.
    static constexpr qint64 kMaxLogoBytes = 2 * 1024 * 1024;

    ShopProfileSection(const AppTheme &theme, const StoreSession &session, QWidget *parent = nullptr);

    QCoro::Task<> save();
    QCoro::Task<> pickAndUploadLogo();

private:
    void refresh() override;
    void refill() override;
    void fillFrom();

    FileDialogs &m_files;
    LogoPreview *m_logo = nullptr;
    QPushButton *m_upload = nullptr;
    AppTextField *m_name = nullptr;
    AppTextField *m_address = nullptr;
    AppTextField *m_phone = nullptr;
    AppTextField *m_email = nullptr;
    AppTextField *m_gstin = nullptr;
    QCheckBox *m_gls = nullptr;
    bool m_filled = false;
};
