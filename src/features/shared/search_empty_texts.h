#pragma once

#include <QString>

// What a search drop-down says when the search found nothing, and where to go from there.

// "No product named "Masala chai". Add one in Products → Add product."
QString noProductNamed(const QString &query);
// "No customer named "Kulkarni Tr"." (by the party's noun).
QString noPartyNamed(const QString &noun, const QString &query);
