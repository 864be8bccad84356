#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

// One event a screen reader hears from, as the accessibility layer sent it: what it was about, read
// at the moment it was sent (a control renamed afterwards was heard under its old name).
struct HeardEvent {
    QAccessible::Event type = QAccessible::InvalidEvent;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString value;
    QAccessible::State state;
    QRect rect;
    QPointer<QObject> object;
    // The interface's id: a screen reader keeps what it read of an object under it.
    QAccessible::Id id = 0;
    // The interface's own object is not showing, has no size, has no name (where a name is due), or
    // is an item of a closed drop-down list: what a screen reader would say there is wrong.
    bool suspect = false;
    QString why;

    QString line() const;
};

// Turns the accessibility layer on (the offscreen platform leaves it off) and keeps the events a
// screen reader speaks from: focus, a list's current item, names and descriptions, selections,
// notifications and alerts, value changes. One lives at a time; it turns the layer off again when
// it goes.
class AccessibilityRecorder {
public:
    AccessibilityRecorder();
    ~AccessibilityRecorder();
    AccessibilityRecorder(const AccessibilityRecorder &) = delete;
    AccessibilityRecorder &operator=(const AccessibilityRecorder &) = delete;

    const QList<HeardEvent> &events() const { return m_events; }
    QList<HeardEvent> events(QAccessible::Event type) const;
    // Focus events, and current-item changes of a list (ActiveDescendantChanged, or Focus on an
    // item): what a screen reader announces as "where I am now".
    QList<HeardEvent> focusMoves() const;
    // The names heard on focus moves, in order.
    QStringList focusNames() const;
    // What a screen reader says, in order, as "focus: NAME" for the focus moving (onto a control
    // or a list's current item) and "shown: NAME" for a notification or alert appearing.
    QStringList spoken() const;
    QList<HeardEvent> suspects() const;
    void clear() { m_events.clear(); }

    // Every event as one line each, for a failure message.
    QString transcript() const;

private:
    static void handle(QAccessibleEvent *event);
    void record(QAccessibleEvent *event);

    QList<HeardEvent> m_events;
    QAccessible::UpdateHandler m_previous = nullptr;
    static AccessibilityRecorder *s_current;
};
