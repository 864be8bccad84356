#pragma once

#include "core/api/json.h"

#include <QList>
#include <QString>

// A node of the category tree with its sub-categories. Any depth parses; the screens show two
// levels. The JSON parentId is checked but not kept.
struct Category {
    QString id;
    QString name;
    QList<Category> children; // in the order received; empty when missing or null

    // TypeError for a wrong type anywhere in the subtree.
    static Category fromJson(const Json &json);
    // A bare array of top-level nodes.
    static QList<Category> listFromJson(const Json &array);
    bool operator==(const Category &) const = default;
};
