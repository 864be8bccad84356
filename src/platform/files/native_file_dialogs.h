#pragma once

#include "platform/files/file_dialogs.h"
#include "platform/files/save_folder_memory.h"

class PreferencesStore;

class NativeFileDialogs : public FileDialogs {
public:
    explicit NativeFileDialogs(PreferencesStore &preferences);

    std::optional<QString> saveBytes(QWidget *parent, const QString &suggestedName, const QByteArray &bytes) override;
    std::optional<OpenedFile> openFile(QWidget *parent, const QStringList &extensions,
                                       std::optional<qint64> maxBytes = std::nullopt) override;

    // Reads the file at path whole, refusing one above maxBytes before reading it.
    static OpenedFile readFile(const QString &path, std::optional<qint64> maxBytes);
    // The path with the extension its save filter implies ("xlsx"), when it does not end in it.
    static QString withExtension(const QString &path, const QString &extension);

private:
    SaveFolderMemory m_saveFolders;
};
