#pragma once

#include "ui/theme/app_theme.h"

#include <QWidget>

#include <qcorotask.h>

#include <functional>

// Opens the create-shop page over the page of the given widget. The screens live above this
// layer, so whoever opens the switcher hands it in.
using CreateShopOpener = std::function<void(const QWidget *context)>;

// The bottom sheet listing the user's stores, opened over context (which must be below an
// OrganizationScope). It refreshes the list without waiting; a tap on another store closes the
// sheet and switches to it, a tap on the active one only closes it, and "Create a new store"
// closes it and opens the create-shop page (nothing while a store operation runs). Completes
// when the sheet has closed.
QCoro::Task<> showStoreSwitcherSheet(const QWidget *context, CreateShopOpener openCreateShop, AppTheme theme);
