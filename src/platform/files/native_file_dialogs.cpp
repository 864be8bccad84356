#include "platform/files/native_file_dialogs.h"

#include "platform/ui/guarded_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString filterFor(const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &ext : extensions)
        patterns << QStringLiteral("*.") + ext;
    return QStringLiteral("Files (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

NativeFileDialogs::NativeFileDialogs(PreferencesStore &preferences)
    : m_saveFolders(preferences)
{
}

std::optional<QString> NativeFileDialogs::saveBytes(QWidget *parent, const QString &suggestedName,
                                                   const QByteArray &bytes)
{
    const QString suffix = QFileInfo(suggestedName).suffix();
    GuardedDialog<QFileDialog> dialog(parent, [](QWidget *window) { return new QFileDialog(window); });
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the filter's, before the dialog asks about overwriting.
    dialog->setDefaultSuffix(suffix);
    if (!suffix.isEmpty())
        dialog->setNameFilter(filterFor({suffix}));
    dialog->setDirectory(m_saveFolders.startFolder(suffix));
    dialog->selectFile(suggestedName);
    if (!dialog.exec() || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    // Some platforms' dialogs leave the default extension to the application.
    const QString path = withExtension(dialog->selectedFiles().constFirst(), suffix);

    // Written whole or not at all: a failed write leaves any earlier file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(file.errorString());
    m_saveFolders.remember(suffix, path);
    return QFileInfo(path).fileName();
}

QString NativeFileDialogs::withExtension(const QString &path, const QString &extension)
{
    if (extension.isEmpty() || path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        return path;
    return path + QLatin1Char('.') + extension;
}

std::optional<OpenedFile> NativeFileDialogs::openFile(QWidget *parent, const QStringList &extensions,
                                                     std::optional<qint64> maxBytes)
{
    GuardedDialog<QFileDialog> dialog(parent, [](QWidget *window) { return new QFileDialog(window); });
    dialog->setNameFilter(filterFor(extensions));
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!dialog.exec() || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return readFile(dialog->selectedFiles().constFirst(), maxBytes);
}

OpenedFile NativeFileDialogs::readFile(const QString &path, std::optional<qint64> maxBytes)
{
    QFile file(path);
    if (maxBytes && file.size() > *maxBytes)
        throw FileTooLargeError(QStringLiteral("The file is larger than allowed."));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(file.errorString());
    QByteArray content = file.readAll();
    // It may have grown since it was measured.
    if (maxBytes && content.size() > *maxBytes)
        throw FileTooLargeError(QStringLiteral("The file is larger than allowed."));
    return OpenedFile{QFileInfo(path).fileName(), std::move(content)};
}
