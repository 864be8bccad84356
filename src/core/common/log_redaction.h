#pragma once

#include <QString>

// text as it may go into the log: what could name or reach a person, or open a session, is
// masked. Addresses keep their path but not their query; e-mail addresses, runs of six or more
// digits (phone numbers, sign-in codes, account numbers), GSTINs and PANs, and bearer or JWT
// tokens become a placeholder in brackets. Names the text holds are not recognised: the log
// never gets request bodies, only messages.
QString redactedForLog(const QString &text);
