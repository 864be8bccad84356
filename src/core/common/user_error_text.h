#pragma once

#include "core/api/api_exception.h"
#include "core/api/json.h"

#include <QString>

#include <exception>
#include <optional>

// The text a person sees for a failure: an ApiException's message (the back-end's own words or
// its generic sentence), or an UnexpectedFileError's; for any other failure, otherwise: by default "Something went wrong.
// Please try again.", or an operation's own sentence ("Could not generate the PDF.").
// Each call leaves a line in the log (the failures category): the request it came from, the
// reply's status or that none came, the failure's own description and the sentence shown.
QString userErrorText(const std::exception_ptr &error, const QString &otherwise = ApiException::genericMessage());

// The back-end refused what was asked (422) for a reason the user must fix (a missing HSN code,
// a limit), or refused an edit of a record changed since it was read: asking again as it stands
// cannot succeed, so no "Try again" is offered for it.
bool isRefusal(const std::exception_ptr &error);

// When the failure is an edit refused because its record changed since it was read (someone else
// saved it meanwhile): the record as it now stands, with its version. None for any other failure.
std::optional<Json> currentRecordOfStaleEdit(const std::exception_ptr &error);

// The failure's own description, for the few places that show it (sign-in's "Could not reach
// the server: …"): the message of the client's errors, what() of another std::exception, else
// the generic sentence.
QString errorDetailText(const std::exception_ptr &error);

// What the log says of a failure: "POST /bills → 422: <message>", "GET /bills → no reply:
// <why>", or the description of a failure that no request caused; masked for the log
// (redactedForLog).
QString failureLogLine(const std::exception_ptr &error);
