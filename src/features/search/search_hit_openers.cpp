/*
 * Looks up a search hit's opener by its type and runs it.
 */
#include "features/search/search_hit_openers.h"

void SearchHitOpeners::add(const QString &type, Opener opener)
{
    // A second opener for the same type replaces the first.
    m_openers.insert(type, std::move(opener));
}

bool SearchHitOpeners::open(QWidget *context, const SearchResultItem &item) const
{
    const auto it = m_openers.constFind(item.type);
    // An empty function counts as missing, since calling one would throw.
    if (it == m_openers.constEnd() || !*it)
        return false;
    (*it)(context, item);
    return true;
}
