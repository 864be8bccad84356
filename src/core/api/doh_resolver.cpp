#include "core/api/doh_resolver.h"

#include "build_settings.h"

QList<DohResolver> DohResolver::fromBuildSettings()
{
    return {
        {QString::fromUtf8(BuildSettings::doh1Ip), QString::fromUtf8(BuildSettings::doh1Host), BuildSettings::doh1Port},
        {QString::fromUtf8(BuildSettings::doh2Ip), QString::fromUtf8(BuildSettings::doh2Host), BuildSettings::doh2Port},
    };
}
