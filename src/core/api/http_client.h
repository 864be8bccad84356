#pragma once

#include "core/api/http_request.h"
#include "core/api/http_response.h"
#include "core/api/multipart_request.h"

#include <qcorotask.h>

// The HTTP layer under ApiClient. Any reply, whatever its status, is returned; a request that
// gets no reply raises NetworkError with the transport's text.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;
    virtual QCoro::Task<HttpResponse> sendMultipart(MultipartRequest request) = 0;

    // Aborts this client's requests in flight; later requests fail at once.
    virtual void close() = 0;
};
