#pragma once

// Used by the start-up probes: each time the first widget that the next of `stages` matches has
// been painted, prints the process's peak resident set in KiB and the number of shared libraries
// it has loaded on stdout; after the last stage it ends the process at once. The launching bench
// times the launch up to each line.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSet>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

class FirstPaintProbe : public QObject {
public:
    using Matcher = std::function<bool(const QWidget *)>;

    explicit FirstPaintProbe(std::vector<Matcher> stages)
        : m_stages(std::move(stages))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_next < m_stages.size() && !m_reporting && event->type() == QEvent::Paint && watched->isWidgetType()
            && m_stages[m_next](static_cast<QWidget *>(watched))) {
            m_reporting = true;
            // As soon as this paint has been handled (its frame flushed), ahead of whatever the
            // app has queued behind it.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

protected:
    void customEvent(QEvent *) override { report(); }

private:
    void report()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld %lld\n", usage.ru_maxrss, static_cast<long long>(sharedLibraryCount()));
        std::fflush(stdout);
        m_reporting = false;
        if (++m_next == m_stages.size())
            std::_Exit(0);
    }

    // Distinct shared objects mapped into the process, the executable's own dependencies included.
    static qsizetype sharedLibraryCount()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            return 0;
        QSet<QByteArray> files;
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const qsizetype path = line.indexOf('/');
            if (path >= 0 && line.indexOf(".so", path) >= 0)
                files.insert(line.mid(path));
        }
        return files.size();
    }

    std::vector<Matcher> m_stages;
    size_t m_next = 0;
    bool m_reporting = false;
};
