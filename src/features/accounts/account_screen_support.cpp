#include "features/accounts/account_screen_support.h"

#include "core/common/input_limits.h"
#include "core/common/number_format.h"

#include <QLabel>

std::optional<QString> amountCheckError(const QString &text)
{
    const std::optional<double> amount = parseDecimal(text.trimmed());
    if (!amount)
        return QStringLiteral("Enter a number");
    if (*amount <= 0)
        return QStringLiteral("Must be greater than 0");
    return InputLimits::numberProblem(*amount, InputLimits::NumberKind::amount);
}

void showMoney(QLabel *label, double amount, AppTheme::TextRole role, TextColor otherwise)
{
    const AppTheme &theme = AppTheme::current();
    label->setText(formatMoney(amount));
    theme.applyTextRole(label, role, resolveTextColor(theme, role, amount < 0 ? TextColor::Error : otherwise));
}
