#pragma once

#include <QString>

#include <functional>

// The optional action and the display time of a snack bar.
struct SnackBarOptions {
    // A button at the end of the bar; pressing it hides the bar, then runs onAction.
    QString actionLabel = {};
    std::function<void()> onAction = {};
    int durationMs = 4000;
};
