#pragma once

#include <QFile>
#include <QMutex>
#include <QString>

// The log a shop can send when something went wrong: once installed, every warning (and worse)
// of the app's own categories ("tessaly.") is appended as one line, with the time in UTC, to a
// small file in the app's data folder. Past maxBytes the file starts afresh and the one before
// is kept beside it, so the two together stay under twice that. The file is opened by the first
// line, so a run without failures never touches the disk. Qt's own messages are left out: they
// can carry addresses with their queries.
class LogFile {
public:
    static constexpr qint64 maxBytes = 256 * 1024;

    explicit LogFile(QString path);
    ~LogFile();

    LogFile(const LogFile &) = delete;
    LogFile &operator=(const LogFile &) = delete;

    // "tessaly.log" in the app's data folder (QStandardPaths::AppDataLocation).
    static QString defaultPath();

    const QString &path() const { return m_path; }
    // Where the file goes when it starts afresh: "tessaly.1.log" beside "tessaly.log".
    QString previousPath() const;

    // One line, stamped with the time; line breaks in text become " / ". From any thread.
    void append(QtMsgType type, const QString &category, const QString &text);

    // From now on the app's messages reach this file, then the handler that was there before.
    // The destructor gives that handler back.
    void install();

private:
    static void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);
    bool openForAppend();

    const QString m_path;
    QFile m_file;
    QMutex m_mutex;
    QtMessageHandler m_previous = nullptr;
    bool m_installed = false;
};
