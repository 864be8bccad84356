#pragma once

namespace devbackend {

class RouteTable;

// /categories: the two-level tree, creation (at the top or under a top-level category), renaming
// and deletion with the sub-categories, refused while products are filed under either. Reads need
// view rights on categories, products or the settings; changes manage rights on categories.
void registerCategoryRoutes(RouteTable &routes);

} // namespace devbackend
