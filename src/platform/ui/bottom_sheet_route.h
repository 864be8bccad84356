#pragma once

#include "platform/ui/bottom_sheet_options.h"
#include "platform/ui/modal_route.h"

#include <optional>

// A sheet rising from the bottom edge over the scrim, at most the style's sheet width and
// centred. A sheet with an initial fraction keeps a share of the navigator's height that
// dragging changes up to the maximum; a sheet without one is as tall as its content and can be
// dragged down to close.
class BottomSheetRoute : public ModalRoute {
    Q_OBJECT
public:
    BottomSheetRoute(Navigator *navigator, QWidget *content, BottomSheetOptions options);

    void layoutContent() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isFractional() const { return m_options.initialFraction.has_value(); }
    void dragTo(double globalY);
    void finishDrag();

    BottomSheetOptions m_options;
    double m_fraction = 0;   // share of the height, for fractional sheets
    int m_contentHeight = 0; // height of a content-sized sheet
    int m_dragOffset = 0;    // how far a content-sized sheet is pulled down

    std::optional<double> m_dragStartY;
    double m_dragStartFraction = 0;
    int m_dragStartOffset = 0;
};
