#pragma once

#include <QAccessibleWidget>

class QAbstractScrollArea;

// A scroll area for a screen reader: its viewport, then the containers of its shown scroll bars,
// then its shown corner widget, as Qt's own interface lists them. Qt's own answers a child index
// past that list by reading beyond it, and a screen reader asks by an index it counted before the
// list changed (a scroll bar that hides as a list shrinks), which crashed the app. Installed once
// for the application, for every scroll area Qt would give its own interface.
class ScrollAreaAccessible : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea *area);

    static void install();

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QWidgetList parts() const;
};
