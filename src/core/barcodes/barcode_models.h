#pragma once

#include "core/api/json.h"

#include <QString>

#include <optional>

// One of the store's barcodes, linked to a product or free. Read from replies only; its
// "createdAt" is checked by nothing and not kept.
struct BarcodeEntry {
    QString id;
    QString value; // what the bars carry and a scanner reads
    std::optional<QString> productId;
    std::optional<QString> productName;

    bool isLinked() const { return productId.has_value(); }

    // TypeError for a missing or mistyped id or value, or a mistyped product member.
    static BarcodeEntry fromJson(const Json &json);
    bool operator==(const BarcodeEntry &) const = default;
};
