#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

// Reading the replies of the development back-end's routes, in tests that call them over HTTP.

// The reply's body as JSON, or a discarded value when it is not JSON.
inline nlohmann::ordered_json parsed(const httplib::Result &res)
{
    return nlohmann::ordered_json::parse(res->body, nullptr, false);
}

// The "message" of an error reply.
inline std::string replyMessage(const httplib::Result &res)
{
    return parsed(res).value("message", "");
}
