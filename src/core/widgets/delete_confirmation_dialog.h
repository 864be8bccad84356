#pragma once

#include <QWidget>

#include <qcorotask.h>

class QPushButton;

// "Delete …?" with "This will permanently delete "<name>"." and the answers "Cancel" and "Delete"
// (filled in the error colour). Closes with true for "Delete", false for "Cancel".
class DeleteConfirmationDialog : public QWidget {
    Q_OBJECT
public:
    DeleteConfirmationDialog(const QString &title, const QString &name, QWidget *parent = nullptr);

    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QPushButton *m_cancel;
    QPushButton *m_delete;
};

// Asks over context's window; true only for "Delete" (dismissing the dialog counts as no).
QCoro::Task<bool> confirmDeletion(const QWidget *context, QString title, QString name);
