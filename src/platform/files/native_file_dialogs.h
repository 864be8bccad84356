#pragma once

#include "platform/files/file_dialogs.h"
#include "platform/files/save_folder_memory.h"

class PreferencesStore;

class NativeFileDialogs : public FileDialogs {
public:
    explicit NativeFileDialogs(PreferencesStore &preferences);

    bool saveBytes(QWidget *parent, const QString &suggestedName, const QByteArray &bytes) override;
    std::optional<OpenedFile> openFile(QWidget *parent, const QStringList &extensions) override;

private:
    SaveFolderMemory m_saveFolders;
};
