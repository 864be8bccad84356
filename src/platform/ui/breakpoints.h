#pragma once

// Width thresholds, in logical pixels, at which layouts change shape.
class Breakpoints {
public:
    static constexpr int wide = 600;
    static constexpr int expanded = 900;

    // A sidebar instead of a drawer and bottom bar; actions beside titles.
    static constexpr bool isWide(int width) { return width >= wide; }
    // Room for two panels side by side.
    static constexpr bool isExpanded(int width) { return width >= expanded; }
};
