#pragma once

#include "platform/files/file_dialogs.h"

class NativeFileDialogs : public FileDialogs {
public:
    bool saveBytes(QWidget *parent, const QString &suggestedName, const QByteArray &bytes) override;
    std::optional<OpenedFile> openFile(QWidget *parent, const QStringList &extensions) override;
};
