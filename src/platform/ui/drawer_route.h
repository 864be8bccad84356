#pragma once

#include "platform/ui/modal_route.h"

// The navigation drawer: a full-height panel at the left edge over the scrim. A tap on the
// scrim or Escape closes it.
class DrawerRoute : public ModalRoute {
    Q_OBJECT
public:
    DrawerRoute(Navigator *navigator, QWidget *content);

    void layoutContent() override;
};
