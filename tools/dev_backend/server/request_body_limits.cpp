#include "dev_backend/server/request_body_limits.h"

#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/server/bounded_inflate.h"

#include <httplib.h>

#include <cstdlib>
#include <string>

namespace devbackend {

namespace {

// httplib inflates a Content-Encoding while it reads, without a cap; the coding moves under this
// name before the body is read, so the route table decodes it itself.
const char *const deferredCoding = "X-Deferred-Content-Encoding";

const std::string capText = std::to_string(maxRequestBodyBytes / (1024 * 1024)) + " MB";

bool isCompressed(const std::string &coding)
{
    return !coding.empty() && toLowerAscii(coding) != "identity";
}

} // namespace

std::optional<RouteAccess::Refusal> refuseBodyBeforeReading(const httplib::Request &req, bool validToken)
{
    if (req.has_header("Transfer-Encoding"))
        return RouteAccess::Refusal{411, "Send the request body with a Content-Length."};
    const std::string length = req.get_header_value("Content-Length");
    if (!length.empty() && (length.size() > 12 || std::strtoull(length.c_str(), nullptr, 10) > maxRequestBodyBytes))
        return RouteAccess::Refusal{413, "The request body can be at most " + capText + "."};
    const std::string coding = req.get_header_value("Content-Encoding");
    if (!isCompressed(coding))
        return std::nullopt;
    if (!validToken)
        return RouteAccess::Refusal{401, "Unauthorized"};
    const std::string lower = toLowerAscii(coding);
    if (lower != "gzip" && lower != "deflate")
        return RouteAccess::Refusal{415, "Content-Encoding \"" + coding + "\" is not accepted; send gzip, deflate or none."};
    // The request is httplib's own, not const: it is handed on to the read and the route.
    auto &headers = const_cast<httplib::Headers &>(req.headers);
    headers.erase("Content-Encoding");
    headers.emplace(deferredCoding, lower);
    return std::nullopt;
}

std::optional<RouteAccess::Refusal> decodeRequestBody(const httplib::Request &req)
{
    if (!req.has_header(deferredCoding))
        return std::nullopt;
    BoundedInflate::Result decoded = BoundedInflate::run(req.body, maxRequestBodyBytes);
    std::optional<RouteAccess::Refusal> refusal;
    switch (decoded.outcome) {
    case BoundedInflate::Outcome::Done:
        break;
    case BoundedInflate::Outcome::Corrupt:
        refusal = RouteAccess::Refusal{400, "The request body is not valid " + req.get_header_value(deferredCoding) + "."};
        break;
    case BoundedInflate::Outcome::CutShort:
        refusal = RouteAccess::Refusal{400, "The request body is cut short."};
        break;
    case BoundedInflate::Outcome::TooLarge:
        refusal = RouteAccess::Refusal{413, "The request body can be at most " + capText + " once decoded."};
        break;
    }
    if (!refusal)
        const_cast<std::string &>(req.body) = std::move(decoded.text);
    return refusal;
}

} // namespace devbackend
