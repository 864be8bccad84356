/*
 * Helpers for route handlers: they read JSON bodies, query values and bearer tokens from a
 * request, write JSON replies, and make random tokens, digits and SHA-256 digests. Handlers that
 * need a field call objectBody() and pass its result to textMember(). Either one fills in a 400
 * reply before it returns nothing, so the caller then only has to return. No state is kept between
 * calls.
 */
#include "dev_backend/server/http_util.h"

#include <httplib.h>

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace devbackend {

Json optionalText(const std::optional<std::string> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// The strings in body must be valid UTF-8, as dump() throws on others.
void sendJson(httplib::Response &res, int status, const Json &body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

void sendError(httplib::Response &res, int status, const std::string &message)
{
    sendJson(res, status, Json{{"message", message}});
}

// Brackets inside strings do not count, and neither does a quote after a backslash. Text nested
// exactly maxJsonDepth deep passes, one level more fails. Whether brackets pair up is left to the
// parser.
bool withinJsonDepth(std::string_view text)
{
    // One pass over the text, so that nothing deeper is ever built, walked or freed recursively.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if ((c == '[' || c == '{') && ++depth > maxJsonDepth)
            return false;
        else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

// Text that is too deep gives the same discarded value as malformed text, so callers test
// is_discarded() for both; nothing is thrown.
Json parsedJson(std::string_view text)
{
    if (!withinJsonDepth(text))
        return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

std::optional<Json> objectBody(const httplib::Request &req, httplib::Response &res)
{
    // Checked apart from the parse so that the caller is told about the depth.
    if (!withinJsonDepth(req.body)) {
        sendError(res, 400, "Request body nests deeper than " + std::to_string(maxJsonDepth) + " levels");
        return std::nullopt;
    }
    Json body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        sendError(res, 400, "Request body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

// Searches the query of the raw target, not the body. The first match wins: "?a=1&a=2" gives "1"
// for a. A key without "=" gives an empty string, a missing one nothing. Only the value is
// decoded, with "+" as a space; key is compared with the undecoded name.
std::optional<std::string> formValue(const httplib::Request &req, const std::string &key)
{
    const std::size_t mark = req.target.find('?');
    if (mark == std::string::npos)
        return std::nullopt;
    std::string_view query(req.target);
    query.remove_prefix(mark + 1);
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        const std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) == key)
            return equals == std::string_view::npos
                       ? std::string()
                       : httplib::detail::decode_url(std::string(pair.substr(equals + 1)), true);
        // The min keeps the last pair, which has no "&" after it, from stepping past the end.
        query.remove_prefix(std::min(end + 1, query.size()));
    }
    return std::nullopt;
}

// An empty string counts as present; a number or null does not.
std::optional<std::string> textMember(const Json &body, const char *name, httplib::Response &res)
{
    const auto it = body.find(name);
    if (it == body.end() || !it->is_string()) {
        sendError(res, 400, std::string(name) + " is required");
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Empty when the header is missing or has another scheme; the match on "Bearer " is
// case-sensitive.
std::string bearerToken(const httplib::Request &req)
{
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (header.compare(0, prefix.size(), prefix) != 0)
        return {};
    return header.substr(prefix.size());
}

namespace {
void randomBytes(unsigned char *out, int count)
{
    if (RAND_bytes(out, count) != 1)
        throw std::runtime_error("no random bytes");
}

std::string lowerHex(const unsigned char *bytes, std::size_t count)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
    }
    return out;
}
} // namespace

// The text is twice as long as bytes: 16 give 32 hex digits.
std::string randomToken(int bytes)
{
    std::string raw(static_cast<size_t>(bytes), '\0');
    randomBytes(reinterpret_cast<unsigned char *>(raw.data()), bytes);
    return lowerHex(reinterpret_cast<const unsigned char *>(raw.data()), raw.size());
}

std::string randomDigits(int count)
{
    std::string out;
    while (static_cast<int>(out.size()) < count) {
        unsigned char c;
        randomBytes(&c, 1);
        // Each digit comes from 25 of the values 0 to 249; with 250 to 255 let in, 0 to 5 would
        // come from 26. Those bytes are drawn again.
        if (c < 250) // keeps the digits uniform
            out += static_cast<char>('0' + c % 10);
    }
    return out;
}

std::string sha256Hex(const std::string &text)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(text.data()), text.size(), digest);
    return lowerHex(digest, sizeof digest);
}

std::string pkceChallenge(const std::string &verifier)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(verifier.data()), verifier.size(), digest);
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    int value = 0, bits = 0;
    for (unsigned char c : digest) {
        value = (value << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += alphabet[(value >> bits) & 63];
        }
    }
    // The digest's 256 bits make 42 characters of 6 bits and leave 4, which are padded with two
    // zero bits into a 43rd. No "=" is added.
    if (bits > 0)
        out += alphabet[(value << (6 - bits)) & 63];
    return out;
}

} // namespace devbackend
