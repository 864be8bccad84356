#include "dev_backend/server/route_access.h"

namespace devbackend {

RouteAccess RouteAccess::anyone()
{
    RouteAccess access;
    access.reach = Reach::Anyone;
    return access;
}

RouteAccess RouteAccess::signedIn()
{
    RouteAccess access;
    access.reach = Reach::SignedIn;
    return access;
}

RouteAccess RouteAccess::member()
{
    return RouteAccess{};
}

RouteAccess RouteAccess::view(std::string module, std::string refusal)
{
    RouteAccess access;
    access.module = std::move(module);
    access.withoutView = std::move(refusal);
    return access;
}

RouteAccess RouteAccess::manage(std::string module, std::string refusal)
{
    RouteAccess access;
    access.module = std::move(module);
    access.withoutManage = std::move(refusal);
    return access;
}

RouteAccess RouteAccess::managing(std::string refusal) const
{
    RouteAccess access = *this;
    access.withoutManage = std::move(refusal);
    return access;
}

RouteAccess RouteAccess::refusing(Refusal noStore, Refusal notMember) const
{
    RouteAccess access = *this;
    access.noStore = std::move(noStore);
    access.notMember = std::move(notMember);
    return access;
}

} // namespace devbackend
