#pragma once

#include "platform/ui/route_layer.h"

// A full page: fills the navigator with the window background and hides the routes beneath it.
class PageRoute : public RouteLayer {
    Q_OBJECT
public:
    PageRoute(Navigator *navigator, QWidget *content);

    // Replaces the content; the old one is deleted.
    void setContent(QWidget *content);
};
