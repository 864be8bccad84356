#pragma once

#include <QString>

class PreferencesStore;

// Where a save dialog starts: the folder the user last saved that kind of file (by its
// extension) in, kept in the preferences; otherwise the user's Documents folder. Never the
// program's working folder.
class SaveFolderMemory {
public:
    explicit SaveFolderMemory(PreferencesStore &preferences);

    // The folder to open for a file of this extension ("pdf", "csv"; empty for none).
    QString startFolder(const QString &extension) const;
    // Remembers the folder of a file just saved.
    void remember(const QString &extension, const QString &savedPath);

private:
    PreferencesStore &m_preferences;
};
