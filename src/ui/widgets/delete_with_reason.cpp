#include "ui/widgets/delete_with_reason.h"

#include "core/common/user_error_text.h"
#include "ui/widgets/deletion_reason_dialog.h"
#include "platform/ui/navigator.h"

#include <QPointer>
#include <QWidget>

#include <optional>

QCoro::Task<> deleteWithReason(QWidget *page, DeletionReasonDialog *dialog, DeletionRequest request)
{
    QPointer<QWidget> guard(page);
    std::optional<QString> failure;
    bool running = false;
    try {
        const DialogOptions options;
        const Navigator::Result answer = co_await showAppDialog(page, dialog, options);
        if (!guard || !answer)
            co_return;
        const QString reason = answer->toString();
        running = true;
        request.setRunning(true);
        co_await request.remove(reason);
    } catch (...) {
        failure = userErrorText(std::current_exception(), request.failureText);
    }
    if (!guard)
        co_return;
    if (running)
        request.setRunning(false);
    if (failure)
        ::showSnackBar(page, *failure);
    else
        Navigator::popRoute(page);
}
