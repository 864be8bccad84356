#pragma once

#include "core/account/account_models.h"
#include "core/billing/bill_models.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <functional>

class AuthController;
class QWidget;

// Opens the dialog in which a bill's lines are returned, titled title; completes when it closes.
// onSuccess is for a recorded return. Until the sale-return form is built the dialog only says
// that the form will be there, with "Close": it records nothing, so onSuccess is never called.
QCoro::Task<> showRecordReturnDialog(const QWidget *context, QList<Account> accounts, AuthController &auth,
                                     Bill bill, QString title, std::function<void()> onSuccess);
