#include "platform/files/save_folder_memory.h"

#include "platform/storage/preferences_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString keyFor(const QString &extension)
{
    return QStringLiteral("files.lastSaveFolder.") + (extension.isEmpty() ? QStringLiteral("none") : extension.toLower());
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A dialog given a folder that does not exist falls back to the working folder.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

} // namespace

SaveFolderMemory::SaveFolderMemory(PreferencesStore &preferences)
    : m_preferences(preferences)
{
}

QString SaveFolderMemory::startFolder(const QString &extension) const
{
    const std::optional<QString> last = m_preferences.get(keyFor(extension));
    if (last && !last->isEmpty() && QFileInfo(*last).isDir())
        return *last;
    return documentsFolder();
}

void SaveFolderMemory::remember(const QString &extension, const QString &savedPath)
{
    const QString folder = QFileInfo(savedPath).absolutePath();
    if (!folder.isEmpty())
        m_preferences.set(keyFor(extension), folder);
}
