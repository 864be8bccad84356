#pragma once

#include "platform/errors/app_error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// A file that the user picked and that was read whole.
struct OpenedFile {
    QString name; // the file name without its folder
    QByteArray content;
};

// The file could not be read or written.
class FileError : public AppError {
public:
    using AppError::AppError;
};

// The picked file is larger than the caller allows; nothing of it was read.
class FileTooLargeError : public FileError {
public:
    using FileError::FileError;
};

// The platform's open-file and save-file dialogs.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // Asks where to save bytes under a suggested name. Once written, the name the file was saved
    // under (without its folder; it carries the suggested name's extension); nothing when the user
    // cancelled. A file that cannot be written raises FileError.
    virtual std::optional<QString> saveBytes(QWidget *parent, const QString &suggestedName,
                                             const QByteArray &bytes) = 0;

    // Asks for a file with one of the extensions (without dots, e.g. "csv"); nothing when
    // cancelled. A file that cannot be read raises FileError; one above maxBytes raises
    // FileTooLargeError before it is read.
    virtual std::optional<OpenedFile> openFile(QWidget *parent, const QStringList &extensions,
                                               std::optional<qint64> maxBytes = std::nullopt) = 0;
};
