#pragma once

#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace devbackend {

class DevBackend;

// The store the request's token speaks for, or nothing after answering 401 (no valid token) or
// 403 (no store, not a member, or a change without manage rights on module, answered with
// refusal). Hold backend.mutex().
std::optional<std::string> memberStore(DevBackend &backend, const httplib::Request &req, httplib::Response &res,
                                       const std::string &module, bool change, const std::string &refusal);

} // namespace devbackend
