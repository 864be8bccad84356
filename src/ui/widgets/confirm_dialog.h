#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

class AppTheme;
class QPushButton;

// A question with two answers: a title, a text and "Cancel" beside the confirming button. The
// confirming button is the default answer, "Cancel" when the confirmation destroys something.
class ConfirmDialog : public QWidget {
    Q_OBJECT
public:
    enum class Tone { Normal, Destructive };

    ConfirmDialog(const AppTheme &theme, const QString &title, const QString &text, const QString &confirmLabel,
                  Tone tone, QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    QPushButton *m_cancel;
    QPushButton *m_confirm;
};

// Shows the question over context; true only when the confirming button was pressed (Cancel,
// Escape and a tap outside answer no).
QCoro::Task<bool> askToConfirm(const QWidget *context, QString title, QString text, QString confirmLabel,
                               ConfirmDialog::Tone tone);

// "<title>" with "This will permanently delete "<name>"." and a "Delete" in the error colour.
QCoro::Task<bool> confirmDeletion(const QWidget *context, QString title, QString name);
