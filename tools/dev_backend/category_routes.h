#pragma once

namespace httplib {
class Server;
}

namespace devbackend {

class DevBackend;

// /categories: the two-level tree, creation (at the top or under a top-level category), renaming
// and deletion with the sub-categories, refused while products are filed under either.
void registerCategoryRoutes(httplib::Server &server, DevBackend &backend);

} // namespace devbackend
