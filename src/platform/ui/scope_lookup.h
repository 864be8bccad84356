#pragma once

#include "platform/errors/missing_scope_error.h"

#include <QString>
#include <QWidget>

// Scopes are wrapper widgets that hand a controller to the views below them. Routes stand beside
// the home in the navigator, so a lookup that reaches a route's layer goes on at the widget that
// opened the route, and from there up its parents. Wrapping a route's content in a scope of its
// own still wins, since that scope is met first.

// The next widget a scope lookup visits after widget: its parent, or at a route's layer the
// widget that opened the route (its closest surviving parent once it is deleted; the navigator
// when none was given).
const QWidget *scopeParent(const QWidget *widget);

// The nearest T at or above widget along scopeParent(), or null.
template <typename T>
T *findScope(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = scopeParent(w)) {
        if (const T *scope = qobject_cast<const T *>(w))
            return const_cast<T *>(scope);
    }
    return nullptr;
}

// Warns (which fails a test) and returns the error to throw when no scope of scopeName encloses
// widget.
MissingScopeError missingScope(const char *scopeName, const QWidget *widget);

// The nearest T at or above widget. Without one it warns and throws MissingScopeError: a
// forgotten scope fails the test that reaches it, and in a release build the caller's catch-all
// turns it into a message instead of the process ending.
template <typename T>
T &requireScope(const QWidget *widget)
{
    if (T *scope = findScope<T>(widget))
        return *scope;
    throw missingScope(T::staticMetaObject.className(), widget);
}
