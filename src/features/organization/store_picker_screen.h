#pragma once

#include "ui/theme/app_theme.h"

#include <QWidget>

class ArrowKeyColumn;
class OrganizationController;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The choice among several stores, shown by the gate while none is chosen. A tap opens that
// store; while a store operation runs, no row and not the create button react.
class StorePickerScreen : public QWidget {
    Q_OBJECT
public:
    StorePickerScreen(OrganizationController &controller, const AppTheme &theme, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    OrganizationController &m_controller;
    const AppTheme m_theme;
    QVBoxLayout *m_rows = nullptr;
    ArrowKeyColumn *m_arrows = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_create = nullptr;
};
