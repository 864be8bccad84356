#pragma once

#include "core/api/doh_resolver.h"
#include "core/api/host_lookup.h"
#include "core/api/http_client.h"

#include "platform/time/clock.h"

#include <QList>

#include <memory>

// A new HTTP client for an ApiClient (or any caller that needs the back-end's HTTP layer).
//
// Each request goes out by name once lookup (the system's resolver unless a test stands in) has
// found the host. A host it cannot find is never handed to the network layer, whose connections
// are shared by every client: instead the host is resolved through the DNS-over-HTTPS resolvers, in order (8 s to connect to each, then 8 s
// for its reply headers, on clock), and the request is sent once more, byte for byte, to the
// resolved IPv4 address over HTTP/1.1 with TLS verified against the real host name. Addresses
// found are kept for the life of the process. Multipart uploads and every failure other than a
// failed lookup are never retried.
//
// GET requests follow at most 5 redirects, never from https to http, and drop the Authorization
// header when a redirect leaves the origin; other methods return a redirect as it is.
//
// Every exchange fails after 60 s of clock time without a byte moving, and when its request's
// deadline passes before the reply has ended (RequestDeadline). The client and each of its
// requests share ownership of clock (the system clock when null), so a request still running
// after its client is gone never reaches a clock that is gone too.
std::shared_ptr<HttpClient> createResilientClient(QList<DohResolver> resolvers = DohResolver::fromBuildSettings(),
                                                  std::shared_ptr<Clock> clock = nullptr,
                                                  HostLookup lookup = systemHostLookup);
