#pragma once

#include "catalog_store.h"

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace devbackend {

class DevBackend;

// The catalogue of the store the request's token speaks for, or null after answering 401 (no
// valid token) or 403 (a token of no store, or of a store the user no longer belongs to).
// Hold backend.mutex().
CatalogStore *storeCatalog(DevBackend &backend, const httplib::Request &req, httplib::Response &res);

// The same for a write: also answers 403 when the member has no manage rights on module
// ("products", "categories").
CatalogStore *managedCatalog(DevBackend &backend, const httplib::Request &req, httplib::Response &res,
                             const char *module);

} // namespace devbackend
