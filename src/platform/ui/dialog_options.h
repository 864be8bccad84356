#pragma once

#include <type_traits>

// How a dialog route behaves.
struct DialogOptions {
    // A tap on the scrim or Escape closes the dialog with no value.
    bool barrierDismissible = true;
    // No card behind the content and no minimum width: the content draws its own shape.
    bool transparentBackground = false;
    // The card's corner radius; below zero, the route style's.
    int cornerRadius = -1;
    // Closing gives the focus back to where it was when the dialog opened. Off when whoever awaits
    // the dialog moves the screen on and places the focus there itself; if it does not, the focus
    // still goes back a moment later.
    bool returnsFocus = true;
};

// Defaulted with "= {}" in routes that callers co_await; GCC 12 destroys such an argument twice
// inside a co_await expression, which is harmless only while nothing in it owns memory.
static_assert(std::is_trivially_destructible_v<DialogOptions>);
