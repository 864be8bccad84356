#pragma once

#include <QString>

// text as it may go into the log: what could name or reach a person, or open a session, is
// masked. Addresses keep their path but not their query; e-mail addresses, runs of six or more
// digits (phone numbers, sign-in codes, account numbers), GSTINs and PANs, bearer and JWT tokens,
// and keys, tokens and hashes written as long hexadecimal, base64 or base64url runs become a
// placeholder in brackets. Document numbers, amounts, dates and routes stay readable. Names the
// text holds are not recognised: the log never gets request bodies, only messages.
QString redactedForLog(const QString &text);
