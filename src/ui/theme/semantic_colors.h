#pragma once

#include <QColor>

#include <optional>

// Status colours beside the theme's scheme: paid and rising figures in success,
// partly paid and low stock in danger, store credit in info.
struct AppSemanticColors
{
    QColor success;
    QColor onSuccess;
    QColor successContainer;
    QColor danger;
    QColor onDanger;
    QColor dangerContainer;
    QColor info;
    QColor onInfo;
    QColor infoContainer;

    // Blends every colour towards `other` by t (0 gives this set, 1 gives other).
    // Without another set there is nothing to blend with, and this set is kept.
    AppSemanticColors lerp(const std::optional<AppSemanticColors> &other, double t) const;

    bool operator==(const AppSemanticColors &) const = default;
};
