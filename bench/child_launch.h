#pragma once

// Runs a program beside this bench in a fresh process and times it up to each of the first lines
// it prints (its own figures). The child gets an empty home folder, so nothing is read or left
// behind.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>

#include <optional>

struct ChildFigure {
    double launchMs; // from the launch to the child's line
    QByteArray line; // what it printed, trimmed
};

// The first `lines` lines, or none when the child ends or stalls before.
inline std::optional<QList<ChildFigure>> launchChildLines(const QString &program, const QStringList &arguments,
                                                          int lines)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, arguments);
    QList<ChildFigure> figures;
    while (figures.size() < lines) {
        while (!child.canReadLine()) {
            if (!child.waitForReadyRead(30000)) {
                child.kill();
                child.waitForFinished();
                return std::nullopt;
            }
        }
        figures.append({double(timer.nsecsElapsed()) / 1e6, child.readLine().trimmed()});
    }
    if (!child.waitForFinished(10000))
        child.kill();
    return figures;
}

inline std::optional<ChildFigure> launchChild(const QString &program, const QStringList &arguments = {})
{
    const std::optional<QList<ChildFigure>> figures = launchChildLines(program, arguments, 1);
    return figures ? std::optional<ChildFigure>(figures->first()) : std::nullopt;
}

inline double medianOf(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
