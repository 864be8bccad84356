#pragma once

#include "ui/widgets/form_dialog.h"

#include <functional>
#include <optional>

class AppTextField;

// A dialog that adds one named item (a unit, a tax group): one field, focused on opening. "Add"
// sends the trimmed name through send(), which answers the failure's text or none; the text shows
// under the field and the dialog stays open with what was typed. It closes with true once added.
class NameEntryDialog : public FormDialog {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString fieldLabel;
        // Shown under the field for a blank name.
        QString blankError;
        // Object names of the dialog and its field.
        QString name;
        QString fieldName;
        // Said once the item is added; "%1" stands for its name.
        QString addedMessage;
    };
    using Send = std::function<QCoro::Task<std::optional<QString>>(QString name)>;

    NameEntryDialog(const Texts &texts, Send send, QWidget *parent = nullptr);

    AppTextField *field() const { return m_field; }

protected:
    QCoro::Task<bool> save() override;

private:
    QString m_blankError;
    QString m_addedMessage;
    Send m_send;
    AppTextField *m_field;
};
