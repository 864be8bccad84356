#pragma once

#include "platform/ui/navigator.h"

#include <qcorotask.h>

class AppTheme;
class OrganizationController;
class QWidget;

// What the store gate shows: the first shop's form when the account has none, the store picker
// when it has several.
QWidget *makeCreateShopScreen(OrganizationController &controller, const AppTheme &theme);
QWidget *makeStorePickerScreen(OrganizationController &controller, const AppTheme &theme);

// Pushes the create-shop page over the page of context, inside a new OrganizationScope with
// context's controller. Completes when the page closes.
QCoro::Task<Navigator::Result> openCreateShopScreen(const QWidget *context);
