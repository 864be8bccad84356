#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace devbackend {

using Json = nlohmann::ordered_json;

// The text, or JSON null when there is none.
Json optionalText(const std::optional<std::string> &value);

void sendJson(httplib::Response &res, int status, const Json &body);
// The error shape every family answers with: {"message": "..."}.
void sendError(httplib::Response &res, int status, const std::string &message);

// How deep arrays and objects may nest in JSON read from a request or an uploaded file. Every walk
// of such JSON (masking, checks, writing it out) recurses at most this deep.
constexpr int maxJsonDepth = 64;
// Whether text's arrays and objects nest at most maxJsonDepth deep (text need not be valid JSON).
bool withinJsonDepth(std::string_view text);
// text parsed as JSON; discarded when it is not JSON or nests deeper than maxJsonDepth.
Json parsedJson(std::string_view text);

// The request body as a JSON object; otherwise answers 400 and returns nothing.
std::optional<Json> objectBody(const httplib::Request &req, httplib::Response &res);
// A required text member of a body; otherwise answers 400 and returns nothing.
std::optional<std::string> textMember(const Json &body, const char *name, httplib::Response &res);

// The value of key in the raw query, decoded as a form value ("+" is a space; httplib's own
// parameters keep a "+" as it is); nothing when the key is absent.
std::optional<std::string> formValue(const httplib::Request &req, const std::string &key);

// The token of an "Authorization: Bearer …" header, or empty.
std::string bearerToken(const httplib::Request &req);

// Random URL-safe text of 2 × bytes hexadecimal digits.
std::string randomToken(int bytes = 24);
// Six random decimal digits.
std::string randomDigits(int count);
// base64url(SHA-256(text)) without padding, as PKCE's S256 method computes it.
std::string pkceChallenge(const std::string &verifier);
// SHA-256(text) in 64 lower-case hexadecimal digits.
std::string sha256Hex(const std::string &text);

} // namespace devbackend
