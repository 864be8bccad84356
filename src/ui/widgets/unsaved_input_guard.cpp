#include "ui/widgets/unsaved_input_guard.h"

#include "platform/ui/navigator.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/entered_values.h"

#include <QEvent>
#include <QPointer>

UnsavedInputGuard::Question UnsavedInputGuard::draftOf(const QString &noun)
{
    return {QStringLiteral("Discard this draft %1?").arg(noun),
            QStringLiteral("This %1 hasn't been saved yet. Leaving this page discards it.").arg(noun)};
}

UnsavedInputGuard::Question UnsavedInputGuard::changesTo(const QString &noun)
{
    return {QStringLiteral("Discard your changes to this %1?").arg(noun),
            QStringLiteral("Your changes haven't been saved yet. Leaving this page discards them.")};
}

UnsavedInputGuard::Question UnsavedInputGuard::formInput()
{
    return {QStringLiteral("Discard what you entered?"),
            QStringLiteral("This form hasn't been saved yet. Closing it discards what you entered.")};
}

UnsavedInputGuard::UnsavedInputGuard(QWidget *owner, std::function<bool()> holdsUnsavedInput, Question question)
    : LeaveCheck(owner, [this] { return ask(); })
    , m_owner(owner)
    , m_holdsUnsavedInput(std::move(holdsUnsavedInput))
    , m_question(std::move(question))
{
}

UnsavedInputGuard::UnsavedInputGuard(QWidget *form, Question question)
    : UnsavedInputGuard(
          form, [this] { return m_opened && enteredValues(m_owner) != *m_opened; }, std::move(question))
{
    // Filled by then: a form is built before it shows.
    if (form->isVisible())
        m_opened = enteredValues(form);
    else
        form->installEventFilter(this);
}

void UnsavedInputGuard::rebase()
{
    m_opened = enteredValues(m_owner);
}

bool UnsavedInputGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner && event->type() == QEvent::Show && !m_opened) {
        m_opened = enteredValues(m_owner);
        m_owner->removeEventFilter(this);
    }
    return LeaveCheck::eventFilter(watched, event);
}

QCoro::Task<bool> UnsavedInputGuard::ask()
{
    if (!m_holdsUnsavedInput())
        co_return true;
    QPointer<UnsavedInputGuard> guard(this);
    auto *dialog = new ConfirmDialog(AppTheme::current(), m_question.title, m_question.text, QStringLiteral("Discard"),
                                     ConfirmDialog::Tone::Destructive);
    // The answer moves the focus once: Discard closes the route beneath at once (the focus goes to
    // its opener), Cancel lets it come back to where it was.
    const DialogOptions options{.returnsFocus = false};
    const Navigator::Result answer = co_await showAppDialog(m_owner, dialog, options);
    co_return guard && answer && answer->toBool();
}

#include "moc_unsaved_input_guard.cpp"
