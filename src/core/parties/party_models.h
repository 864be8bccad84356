#pragma once

#include "core/api/json.h"

#include <QList>
#include <QString>

#include <optional>

// A customer or a supplier as the back-end sends it: both families carry the same six fields.
// Search hits and the party ledger report make one from an id and a name alone. Other members of
// the JSON are ignored.
struct Party {
    QString id;
    QString name;
    std::optional<QString> phone = std::nullopt;
    std::optional<QString> email = std::nullopt;
    std::optional<QString> gstin = std::nullopt;
    std::optional<QString> address = std::nullopt;
    // The version the record was read at, sent back with an edit of it; none from a back-end
    // that sends none.
    std::optional<qint64> version = std::nullopt;

    // TypeError for a missing id or name, or a member of the wrong type.
    static Party fromJson(const Json &json);
    bool operator==(const Party &) const = default;
};

// The body of creating and updating a customer or a supplier.
struct PartyInput {
    QString name;
    std::optional<QString> phone = std::nullopt;
    std::optional<QString> email = std::nullopt;
    std::optional<QString> gstin = std::nullopt;
    std::optional<QString> address = std::nullopt;

    // "name" first, as given; then phone, email, gstin and address only when present and not
    // empty. Nothing is trimmed here: callers trim.
    Json toJson() const;
    bool operator==(const PartyInput &) const = default;
};

// One page of a party list: the items sent and how many parties match in all.
struct PartyPage {
    QList<Party> items;
    qint64 total = 0;

    // TypeError when an item fails or total is missing or not a JSON integer.
    static PartyPage fromJson(const Json &json);
};
