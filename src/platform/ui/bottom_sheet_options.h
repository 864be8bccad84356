#pragma once

#include <optional>
#include <type_traits>

// How a bottom-sheet route is sized and closed. Heights are fractions of the navigator's height.
struct BottomSheetOptions {
    // The sheet's height when it opens; without one the sheet is as tall as its content.
    std::optional<double> initialFraction = std::nullopt;
    // The sheet never grows past this, by content or by dragging.
    double maxFraction = 1.0;
    // A sheet with an initial fraction released below this closes (when dismissible).
    double minFraction = 0.25;
    // A tap on the scrim, Escape or dragging down closes the sheet with no value.
    bool dismissible = true;
    // The sheet follows the pointer when pressed where its content takes no clicks.
    bool draggable = true;
    // The content paints its own background and shape.
    bool transparentBackground = false;
};

// Defaulted with "= {}" in routes that callers co_await; GCC 12 destroys such an argument twice
// inside a co_await expression, which is harmless only while nothing in it owns memory.
static_assert(std::is_trivially_destructible_v<BottomSheetOptions>);
