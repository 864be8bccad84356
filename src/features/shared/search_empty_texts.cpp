#include "features/shared/search_empty_texts.h"

QString noProductNamed(const QString &query)
{
    return QStringLiteral("No product named \"%1\". Add one in Products → Add product.").arg(query);
}

QString noPartyNamed(const QString &noun, const QString &query)
{
    return QStringLiteral("No %1 named \"%2\".").arg(noun, query);
}
