#include "core/returns/early_return.h"

#include "core/common/date_text.h"

namespace EarlyReturn {

std::optional<QString> refusal(const QString &documentWord, QDate documentDay, QDate today)
{
    if (!documentDay.isValid() || documentDay <= today)
        return std::nullopt;
    return QStringLiteral("This ") + documentWord + QStringLiteral(" is dated ") + paddedDateText(documentDay) +
           QStringLiteral(": goods can come back against it from that day on.");
}

} // namespace EarlyReturn
