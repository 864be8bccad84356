#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

// A dialog that runs a loop of its own (exec) for a widget that may go while the loop runs (a
// screen torn down by a sign-in that ended). It is made on the heap, a child of the widget's
// window, which outlives every screen and is never disabled under it; when the widget goes, the
// dialog is closed unanswered, which ends its loop. A dialog on the stack as the screen's own
// child was freed by the screen and again as the stack unwound. The holder deletes the dialog.
template <class Dialog>
class GuardedDialog {
public:
    // make builds the dialog with the parent it is given: the owner's window, or none.
    template <class Make>
    GuardedDialog(const QWidget *owner, Make make)
        : m_dialog(make(owner ? owner->window() : nullptr))
    {
        if (owner)
            QObject::connect(owner, &QObject::destroyed, m_dialog.data(), &QDialog::reject);
    }
    ~GuardedDialog() { delete m_dialog.data(); }
    GuardedDialog(const GuardedDialog &) = delete;
    GuardedDialog &operator=(const GuardedDialog &) = delete;

    Dialog *operator->() const { return m_dialog.data(); }

    // Runs the dialog's loop: true when the dialog was accepted and is still there to be read.
    bool exec()
    {
        const int answer = m_dialog->exec();
        return m_dialog && answer == QDialog::Accepted;
    }

private:
    QPointer<Dialog> m_dialog;
};
