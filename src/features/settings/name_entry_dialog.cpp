/*
 * Asks for one name and hands it to the caller's send function, leaving the frame, buttons and
 * error line to FormDialog. save() answers true once the name has been accepted; a blank name or a
 * failure puts its text on the field and answers false.
 */
#include "features/settings/name_entry_dialog.h"

#include "ui/widgets/app_text_field.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int nameDialogFieldsWidth = 320;

} // namespace

NameEntryDialog::NameEntryDialog(const Texts &texts, Send send, QWidget *parent)
    : FormDialog({.title = texts.title,
                  .name = texts.name,
                  .titleName = QStringLiteral("dialogTitle"),
                  .errorName = QStringLiteral("dialogError"),
                  .primaryText = QStringLiteral("Add"),
                  .primaryName = QStringLiteral("addButton"),
                  .result = QVariant(true),
                  .fieldsWidth = nameDialogFieldsWidth,
                  .scrolls = false},
                 parent)
    , m_blankError(texts.blankError)
    , m_addedMessage(texts.addedMessage)
    , m_send(std::move(send))
{
    m_field = new AppTextField(AppTheme::current(), texts.fieldLabel, fieldArea());
    m_field->setObjectName(texts.fieldName);
    fields()->addWidget(m_field);
}

QCoro::Task<bool> NameEntryDialog::save()
{
    QPointer<NameEntryDialog> guard(this);
    const QString name = m_field->text().trimmed();
    if (name.isEmpty()) {
        m_field->setErrorText(m_blankError);
        co_return false;
    }
    // Clears the message of an earlier attempt before the new one is sent.
    m_field->setErrorText(QString());
    // The copy lives in the coroutine's frame, so the callable and what it captured outlast the
    // dialog if that is destroyed during the wait.
    const Send send = m_send;
    const std::optional<QString> failure = co_await send(name);
    if (!guard)
        co_return false;
    if (failure) {
        m_field->setErrorText(*failure);
        co_return false;
    }
    if (!m_addedMessage.isEmpty())
        setSavedMessage(m_addedMessage.arg(name));
    co_return true;
}

#include "moc_name_entry_dialog.cpp"
