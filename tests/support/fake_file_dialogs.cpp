#include "support/fake_file_dialogs.h"

bool FakeFileDialogs::saveBytes(QWidget *, const QString &suggestedName, const QByteArray &bytes)
{
    saveRequests.append(suggestedName);
    if (cancelSave)
        return false;
    if (!saveFailure.isEmpty())
        throw FileError(saveFailure);
    saved.append({suggestedName, bytes});
    return true;
}

std::optional<OpenedFile> FakeFileDialogs::openFile(QWidget *, const QStringList &extensions)
{
    openRequests.append(extensions);
    if (!openFailure.isEmpty())
        throw FileError(openFailure);
    return fileToOpen;
}
