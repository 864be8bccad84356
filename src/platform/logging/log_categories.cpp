#include "platform/logging/log_categories.h"

Q_LOGGING_CATEGORY(logPlatform, "tessaly.platform", QtInfoMsg)
Q_LOGGING_CATEGORY(logFailures, "tessaly.core.failures", QtInfoMsg)
Q_LOGGING_CATEGORY(logSession, "tessaly.core.session", QtInfoMsg)
