#pragma once

#include "core/api/idempotency_key.h"
#include "ui/theme/app_theme.h"
#include "platform/ui/navigator.h"

#include <QWidget>

#include <qcorotask.h>

class AppTextField;
class BusyButton;
class OrganizationController;
class QLabel;
class QToolButton;
class SubmitGuard;

// The form that creates a store. The gate shows it as the whole window when the user has no
// store; openCreateShopScreen pushes it as a page, which can then be left (close control,
// Escape) except while the store is being created.
class CreateShopScreen : public QWidget {
    Q_OBJECT
public:
    enum class Placement { Gate, Pushed };

    CreateShopScreen(OrganizationController &controller, Placement placement, const AppTheme &theme,
                     QWidget *parent = nullptr);

    // The button and the done action of the last field. Nothing while a store operation runs.
    void submit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> create();
    bool validate();
    void refresh();

    OrganizationController &m_controller;
    Placement m_placement;
    IdempotencyKey m_createKey; // every try on this screen is one store
    QToolButton *m_close = nullptr;
    AppTextField *m_name = nullptr;
    AppTextField *m_phone = nullptr;
    AppTextField *m_email = nullptr;
    AppTextField *m_address = nullptr;
    AppTextField *m_gstin = nullptr;
    AppTextField *m_prefix = nullptr;
    AppTextField *m_startingNumber = nullptr;
    QLabel *m_error = nullptr;
    BusyButton *m_create = nullptr;
    SubmitGuard *m_submitGuard = nullptr;
};
