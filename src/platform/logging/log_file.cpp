#include "platform/logging/log_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>

namespace {

std::atomic<LogFile *> installedLog = nullptr;

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "message";
}

bool isLogged(QtMsgType type, const char *category)
{
    const bool serious = type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg;
    return serious && category && qstrncmp(category, "tessaly.", 8) == 0;
}

} // namespace

LogFile::LogFile(QString path)
    : m_path(std::move(path))
    , m_file(m_path)
{
}

LogFile::~LogFile()
{
    if (m_installed) {
        qInstallMessageHandler(m_previous);
        installedLog = nullptr;
    }
}

QString LogFile::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/tessaly.log");
}

QString LogFile::previousPath() const
{
    const QFileInfo info(m_path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".1.") + info.suffix());
}

bool LogFile::openForAppend()
{
    if (m_file.isOpen())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void LogFile::append(QtMsgType type, const QString &category, const QString &text)
{
    QString flat = text;
    flat.replace(QStringLiteral("\r\n"), QStringLiteral(" / ")).replace(QLatin1Char('\n'), QStringLiteral(" / "));
    flat.replace(QLatin1Char('\r'), QStringLiteral(" / "));
    const QByteArray line = (QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + QLatin1Char(' ')
                             + QLatin1String(levelName(type)) + QLatin1Char(' ') + category + QStringLiteral(": ")
                             + flat + QLatin1Char('\n'))
                                .toUtf8();

    const QMutexLocker lock(&m_mutex);
    if (!openForAppend())
        return;
    if (m_file.size() > 0 && m_file.size() + line.size() > maxBytes) {
        m_file.close();
        QFile::remove(previousPath());
        QFile::rename(m_path, previousPath());
        if (!openForAppend())
            return;
    }
    m_file.write(line);
    // A crash right after must not take the line with it.
    m_file.flush();
}

void LogFile::install()
{
    if (m_installed)
        return;
    m_installed = true;
    installedLog = this;
    m_previous = qInstallMessageHandler(&LogFile::handleMessage);
}

void LogFile::handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogFile *log = installedLog;
    if (log && isLogged(type, context.category))
        log->append(type, QString::fromLatin1(context.category), message);
    if (log && log->m_previous)
        log->m_previous(type, context, message);
}
