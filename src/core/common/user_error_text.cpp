#include "core/common/user_error_text.h"

#include "core/api/network_error.h"
#include "core/api/stale_record_error.h"
#include "core/api/unexpected_file_error.h"
#include "core/common/log_redaction.h"
#include "platform/logging/log_categories.h"

namespace {

QString shownText(const std::exception_ptr &error, const QString &otherwise)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.message();
    } catch (const UnexpectedFileError &e) {
        return e.message();
    } catch (...) {
    }
    return otherwise;
}

} // namespace

QString userErrorText(const std::exception_ptr &error, const QString &otherwise)
{
    const QString text = shownText(error, otherwise);
    if (logFailures().isWarningEnabled()) {
        QString line = failureLogLine(error);
        const QString shown = redactedForLog(text);
        if (!line.endsWith(shown))
            line += QStringLiteral(" (shown: ") + shown + QLatin1Char(')');
        qCWarning(logFailures).noquote() << line;
    }
    return text;
}

std::optional<Json> currentRecordOfStaleEdit(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const StaleRecordError &e) {
        return e.current();
    } catch (...) {
    }
    return std::nullopt;
}

bool isRefusal(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const StaleRecordError &) {
        // Sent again, the edit would meet the same newer record.
        return true;
    } catch (const ApiException &e) {
        return e.statusCode() == 422;
    } catch (...) {
    }
    return false;
}

QString errorDetailText(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const AppError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return ApiException::genericMessage();
}

QString failureLogLine(const std::exception_ptr &error)
{
    QString outcome;
    QString request;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiException &e) {
        request = e.requestLine();
        outcome = QString::number(e.statusCode());
    } catch (const NetworkError &e) {
        request = e.requestLine();
        outcome = QStringLiteral("no reply");
    } catch (const AppError &e) {
        request = e.requestLine();
    } catch (...) {
    }
    QString line = request;
    if (!outcome.isEmpty())
        line += (line.isEmpty() ? QString() : QStringLiteral(" → ")) + outcome;
    if (!line.isEmpty())
        line += QStringLiteral(": ");
    return redactedForLog(line + errorDetailText(error));
}
