#pragma once

#include "platform/ui/dialog_options.h"
#include "platform/ui/modal_route.h"

// A dialog: its content on a rounded card centred over the scrim, as large as the content asks
// within the window's insets.
class DialogRoute : public ModalRoute {
    Q_OBJECT
public:
    DialogRoute(Navigator *navigator, QWidget *content, DialogOptions options);

    void layoutContent() override;

private:
    bool m_transparent;
    int m_cornerRadius;
};
