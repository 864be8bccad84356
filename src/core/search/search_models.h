#pragma once

#include "core/api/json.h"
#include "core/permissions/permission_map.h"

#include <QList>
#include <QString>

#include <optional>

// One hit of the store-wide search.
struct SearchResultItem {
    QString type; // "PRODUCT", "CUSTOMER", "BILL" or "QUOTATION"
    QString id;
    QString title;
    std::optional<QString> subtitle;

    // TypeError when type, id or title is missing or a member has the wrong type.
    static SearchResultItem fromJson(const Json &json);
};

// The hits in their four groups.
struct SearchResults {
    QList<SearchResultItem> products;
    QList<SearchResultItem> customers;
    QList<SearchResultItem> bills;
    QList<SearchResultItem> quotations;

    bool isEmpty() const;

    // TypeError unless each of the four members is an array of objects.
    static SearchResults fromJson(const Json &json);
    // Whether the member may view one of the four groups' modules (products, customers, billing,
    // quotations): otherwise the search could find nothing, and the back-end refuses it.
    static bool isOpenTo(const PermissionMap &permissions);
};
