#pragma once

#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

class StoreSession;

// Asks for the banner active on the desktop and, when there is one and shell is still shown,
// records its impression (without waiting) and shows it in a dialog until it closes. Every
// failure ends the flow silently.
QCoro::Task<> maybeShowMarketingBanner(QPointer<QWidget> shell, const StoreSession &session);
