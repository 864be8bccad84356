#include "support/fake_file_dialogs.h"

#include <QPointer>
#include <QWidget>

bool FakeFileDialogs::runWhileOpen(QWidget *parent) const
{
    const QPointer<QWidget> owner = parent;
    if (whileOpen)
        whileOpen();
    return !parent || owner;
}

std::optional<QString> FakeFileDialogs::saveBytes(QWidget *parent, const QString &suggestedName, const QByteArray &bytes)
{
    saveRequests.append(suggestedName);
    if (!runWhileOpen(parent) || cancelSave)
        return std::nullopt;
    if (!saveFailure.isEmpty())
        throw FileError(saveFailure);
    saved.append({suggestedName, bytes});
    return savedAs.isEmpty() ? suggestedName : savedAs;
}

std::optional<OpenedFile> FakeFileDialogs::openFile(QWidget *parent, const QStringList &extensions,
                                                   std::optional<qint64> maxBytes)
{
    openRequests.append(extensions);
    openLimits.append(maxBytes);
    if (!runWhileOpen(parent))
        return std::nullopt;
    if (fileToOpen && maxBytes && fileToOpen->content.size() > *maxBytes)
        throw FileTooLargeError(QStringLiteral("The file is larger than allowed."));
    if (!openFailure.isEmpty())
        throw FileError(openFailure);
    if (fileToOpen)
        ++filesRead;
    return fileToOpen;
}
