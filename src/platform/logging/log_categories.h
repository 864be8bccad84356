#pragma once

#include <QLoggingCategory>

// The app's logging categories, one or more per layer, all under "tessaly.". Their warnings
// reach the log file (LogFile); debug output is off unless a rule turns it on.

// The platform layer: misuse of its services ("tessaly.platform").
Q_DECLARE_LOGGING_CATEGORY(logPlatform)
// The core: every failure a person is told of, with the request it came from
// ("tessaly.core.failures").
Q_DECLARE_LOGGING_CATEGORY(logFailures)
// The core: how sessions end ("tessaly.core.session").
Q_DECLARE_LOGGING_CATEGORY(logSession)
