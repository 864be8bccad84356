#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class AppTextField;
class AppTheme;

// One text field under a title, with "Cancel" and a confirming button. Enter in the field does
// not confirm: a scanner ends its value with Enter, and that must not close the dialog.
class TextPromptDialog : public QWidget {
    Q_OBJECT
public:
    TextPromptDialog(const AppTheme &theme, const QString &title, const QString &label, const QString &text,
                     const QString &confirmLabel, QWidget *parent = nullptr);

    AppTextField *field() const { return m_field; }

private:
    AppTextField *m_field;
};

// Shows the prompt over context; the field's text without surrounding white space when confirmed,
// nothing when cancelled or dismissed.
QCoro::Task<std::optional<QString>> promptForText(const QWidget *context, QString title, QString label, QString text,
                                                  QString confirmLabel);
