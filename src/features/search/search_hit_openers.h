#pragma once

#include "core/search/search_models.h"

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

// What choosing a search hit does, by the hit's type ("PRODUCT", "CUSTOMER", …). Each area
// registers the place its hits open; a type without an opener does nothing.
class SearchHitOpeners {
public:
    // context is the widget the search was opened from, still in the window.
    using Opener = std::function<void(QWidget *context, const SearchResultItem &item)>;

    void add(const QString &type, Opener opener);
    // False when no opener is registered for the item's type.
    bool open(QWidget *context, const SearchResultItem &item) const;

private:
    QHash<QString, Opener> m_openers;
};
