#pragma once

#include "core/api/http_response.h"
#include "core/api/in_flight_replies.h"
#include "core/api/multipart_request.h"

#include <QByteArray>
#include <QNetworkRequest>

#include <qcorotask.h>

#include <memory>

class Clock;

// One request and its complete reply over the shared network access manager, registered with
// replies so that closing the client aborts it. Any final reply with an HTTP status is returned;
// NetworkError when none came (or when the client is closed). Time limits run on clock (see
// ReplyDeadline): wholeMs for the whole exchange, openingMs and headersMs when above 0, and always
// the idle limit; a limit that passes fails the exchange with the limit's text.
QCoro::Task<HttpResponse> exchange(std::shared_ptr<InFlightReplies> replies, QNetworkRequest request,
                                   QByteArray method, QByteArray body, std::shared_ptr<Clock> clock, int wholeMs,
                                   int openingMs, int headersMs);

// A multipart/form-data POST of form to request's URL, with the form's whole limit and the idle
// limit.
QCoro::Task<HttpResponse> exchangeMultipart(std::shared_ptr<InFlightReplies> replies, QNetworkRequest request,
                                            MultipartRequest form, std::shared_ptr<Clock> clock);
