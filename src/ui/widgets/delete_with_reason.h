#pragma once

#include <QString>

#include <functional>

#include <qcorotask.h>

class DeletionReasonDialog;
class QWidget;

// What deleting a record from its own page needs: the call that deletes it with the reason, the
// sentence for a failure that is not the back-end's, and what the page shows while the call runs.
struct DeletionRequest {
    std::function<QCoro::Task<>(QString reason)> remove;
    QString failureText;
    std::function<void(bool running)> setRunning;
};

// Asks for a reason with dialog over page; given one, runs the deletion with setRunning(true)
// until it ends. On success the page's route closes; a failure shows its message in a snack bar
// and the page stays. A page closed meanwhile hears nothing; no exception escapes.
QCoro::Task<> deleteWithReason(QWidget *page, DeletionReasonDialog *dialog, DeletionRequest request);
