#pragma once

#include "platform/ui/route_layer.h"

// A full page: fills the navigator with the window background and hides the routes beneath it.
// Escape, Alt+Left and the mouse's back button press the page's back control (its button named
// "Back"), so they leave the page exactly as that control does; a page without one stays.
class PageRoute : public RouteLayer {
    Q_OBJECT
public:
    PageRoute(Navigator *navigator, QWidget *content);

    // Replaces the content; the old one is deleted.
    void setContent(QWidget *content);

    // Presses the back control; false when the page shows none that is enabled.
    bool goBack();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
