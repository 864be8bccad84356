#pragma once

// Used by the start-up probes: each time the first widget that the next of `stages` matches has
// been painted, prints the process's peak resident set in KiB on stdout; after the last stage it
// ends the process at once. The launching bench times the launch up to each line.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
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
            // After this paint event has been handled.
            QTimer::singleShot(0, this, [this] { report(); });
        }
        return false;
    }

private:
    void report()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss);
        std::fflush(stdout);
        m_reporting = false;
        if (++m_next == m_stages.size())
            std::_Exit(0);
    }

    std::vector<Matcher> m_stages;
    size_t m_next = 0;
    bool m_reporting = false;
};
