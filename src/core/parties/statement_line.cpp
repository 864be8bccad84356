#include "core/parties/statement_line.h"

StatementLine::Kind StatementLine::kindOf(const QString &type)
{
    if (type == QLatin1String("INVOICE") || type == QLatin1String("PURCHASE"))
        return Kind::Charge;
    if (type == QLatin1String("RETURN") || type == QLatin1String("CREDIT_NOTE") || type == QLatin1String("DEBIT_NOTE"))
        return Kind::GoodsBack;
    return Kind::Payment;
}
