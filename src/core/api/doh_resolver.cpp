#include "core/api/doh_resolver.h"

#include "build_settings.h"

QList<DohResolver> DohResolver::fromBuildSettings()
{
    return {
        {BuildSettings::doh1Ip(), BuildSettings::doh1Host(), BuildSettings::doh1Port()},
        {BuildSettings::doh2Ip(), BuildSettings::doh2Host(), BuildSettings::doh2Port()},
    };
}
