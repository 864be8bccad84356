/*
 * Blends two sets of status colours field by field, and each colour channel by channel, alpha
 * included.
 */
#include "ui/theme/semantic_colors.h"

#include <QtGlobal>

#include <cmath>

namespace {

int lerpChannel(int from, int to, double t)
{
    // Clamped because t may lie outside [0, 1]: from 200 to 250 at t = 1.5 gives 275, which is
    // kept at 255.
    return qBound(0, int(std::lround(from + (to - from) * t)), 255);
}

QColor lerpColor(const QColor &from, const QColor &to, double t)
{
    return QColor(lerpChannel(from.red(), to.red(), t),
                  lerpChannel(from.green(), to.green(), t),
                  lerpChannel(from.blue(), to.blue(), t),
                  lerpChannel(from.alpha(), to.alpha(), t));
}

} // namespace

AppSemanticColors AppSemanticColors::lerp(const std::optional<AppSemanticColors> &other, double t) const
{
    if (!other)
        return *this;
    // The values are positional, so they must follow the order in which the struct declares its
    // fields.
    return AppSemanticColors{
        lerpColor(success, other->success, t),
        lerpColor(onSuccess, other->onSuccess, t),
        lerpColor(successContainer, other->successContainer, t),
        lerpColor(danger, other->danger, t),
        lerpColor(onDanger, other->onDanger, t),
        lerpColor(dangerContainer, other->dangerContainer, t),
        lerpColor(info, other->info, t),
        lerpColor(onInfo, other->onInfo, t),
        lerpColor(infoContainer, other->infoContainer, t),
    };
}
