#pragma once

#include <optional>
#include <string>

namespace devbackend {

// Who may call a route, declared where the route is registered. A store route answers 401
// without a valid token, then refuses a token of no store or of a store the user does not
// belong to, then a member without the rights the route asks for on its module.
struct RouteAccess {
    enum class Reach {
        Anyone,   // no token read
        SignedIn, // any valid token, with or without a store
        Member,   // a member of the token's store
    };
    struct Refusal {
        int status = 403;
        std::string message;
    };

    Reach reach = Reach::Member;
    std::string module; // the permission module the rights below are read on
    // Set: a member with no rights at all on module is refused with it.
    std::optional<std::string> withoutView;
    // Set: a member without manage rights on module is refused with it.
    std::optional<std::string> withoutManage;
    Refusal noStore{403, "Select a store first"};
    Refusal notMember{403, "Select a store first"};

    static RouteAccess anyone();
    static RouteAccess signedIn();
    // Any member of the token's store, whatever its rights.
    static RouteAccess member();
    // A member who may at least view module.
    static RouteAccess view(std::string module, std::string refusal);
    // A member who may manage module.
    static RouteAccess manage(std::string module, std::string refusal);

    // The same route, also asking for manage rights (a family whose views are guarded too).
    RouteAccess managing(std::string refusal) const;
    // The same route, with the family's own answers to a token of no store and of a store the user
    // left.
    RouteAccess refusing(Refusal noStore, Refusal notMember) const;
};

} // namespace devbackend
