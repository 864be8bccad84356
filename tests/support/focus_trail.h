#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

// Every widget that takes the keyboard focus while one of these lives, in order. A screen reader
// announces each of them, and a focus that passes through a widget on its way somewhere else
// (one behind a dialog) is announced too, or instead.
class FocusTrail {
public:
    FocusTrail()
        : m_connection(QObject::connect(qApp, &QApplication::focusChanged, qApp, [this](QWidget *, QWidget *now) {
            if (now)
                m_widgets.append(now);
        }))
    {
    }
    ~FocusTrail() { QObject::disconnect(m_connection); }
    FocusTrail(const FocusTrail &) = delete;
    FocusTrail &operator=(const FocusTrail &) = delete;

    const QList<QPointer<QWidget>> &widgets() const { return m_widgets; }
    // Whether every widget that took the focus lies inside area.
    bool stayedIn(const QWidget *area) const
    {
        for (const QPointer<QWidget> &w : m_widgets) {
            if (w && w != area && !area->isAncestorOf(w))
                return false;
        }
        return true;
    }

private:
    QList<QPointer<QWidget>> m_widgets;
    QMetaObject::Connection m_connection;
};
