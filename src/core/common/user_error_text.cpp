#include "core/common/user_error_text.h"

#include "core/api/unexpected_file_error.h"

QString userErrorText(const std::exception_ptr &error, const QString &otherwise)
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
