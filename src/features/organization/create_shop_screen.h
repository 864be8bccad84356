#pragma once

#include "core/theme/app_theme.h"
#include "platform/ui/navigator.h"

#include <QWidget>

#include <qcorotask.h>

class BusyButton;
class OrganizationController;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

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

private:
    QCoro::Task<> create();
    bool validate();
    void refresh();

    OrganizationController &m_controller;
    Placement m_placement;
    QToolButton *m_close = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_email = nullptr;
    QPlainTextEdit *m_address = nullptr;
    QLineEdit *m_gstin = nullptr;
    QLineEdit *m_prefix = nullptr;
    QLineEdit *m_startingNumber = nullptr;
    QLabel *m_nameError = nullptr;
    QLabel *m_prefixError = nullptr;
    QLabel *m_startingNumberError = nullptr;
    QLabel *m_error = nullptr;
    BusyButton *m_create = nullptr;
};

// Pushes the create-shop page over the page of context, inside a new OrganizationScope with
// context's controller. Completes when the page closes.
QCoro::Task<Navigator::Result> openCreateShopScreen(const QWidget *context);
