#pragma once

#include "platform/ui/leave_check.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// Asks before the user closes the route that its owner stands in (Escape, Back, a tap outside)
// while the owner holds unsaved input: a question with "Discard" and "Cancel", Cancel the default
// answer. With nothing held the route closes at once. What is held is a value-type draft of what
// is on screen compared with the one the owner opened with (or read).
class UnsavedInputGuard : public LeaveCheck {
    Q_OBJECT
public:
    struct Question {
        QString title;
        QString text;
    };

    // A new document entered on a page: "Discard this draft quotation?".
    static Question draftOf(const QString &noun);
    // An edit of a document on a page: "Discard your changes to this bill?".
    static Question changesTo(const QString &noun);
    // What was typed into a form dialog or sheet.
    static Question formInput();

    // The owner says whether it holds unsaved input (its draft against the one it read).
    UnsavedInputGuard(QWidget *owner, std::function<bool()> holdsUnsavedInput, Question question);
    // A form whose fields are all it holds: what is typed and chosen in them (enteredValues())
    // against what they held when the form first showed.
    explicit UnsavedInputGuard(QWidget *form, Question question = formInput());

    // A form filled anew (the current version of its record loaded): what its fields hold now is
    // what it opened with.
    void rebase();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<bool> ask();

    QWidget *m_owner;
    std::function<bool()> m_holdsUnsavedInput;
    Question m_question;
    // What the form's fields held when it first showed.
    std::optional<QVariantList> m_opened;
};
