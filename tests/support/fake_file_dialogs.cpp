#include "support/fake_file_dialogs.h"

std::optional<QString> FakeFileDialogs::saveBytes(QWidget *, const QString &suggestedName, const QByteArray &bytes)
{
    saveRequests.append(suggestedName);
    if (cancelSave)
        return std::nullopt;
    if (!saveFailure.isEmpty())
        throw FileError(saveFailure);
    saved.append({suggestedName, bytes});
    return savedAs.isEmpty() ? suggestedName : savedAs;
}

std::optional<OpenedFile> FakeFileDialogs::openFile(QWidget *, const QStringList &extensions,
                                                   std::optional<qint64> maxBytes)
{
    openRequests.append(extensions);
    openLimits.append(maxBytes);
    if (fileToOpen && maxBytes && fileToOpen->content.size() > *maxBytes)
        throw FileTooLargeError(QStringLiteral("The file is larger than allowed."));
    if (!openFailure.isEmpty())
        throw FileError(openFailure);
    if (fileToOpen)
        ++filesRead;
    return fileToOpen;
}
