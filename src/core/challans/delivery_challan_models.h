#pragma once

#include "core/api/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Goods that leave the shop on a delivery challan before they are priced. The replies raise
// TypeError for a missing required member or one of the wrong type (members read but not kept
// included) and FormatError for a date that does not parse.

// One row of the challan list.
struct DeliveryChallanListItem {
    QString id;
    QString challanNumber;
    std::optional<QString> customerName; // none for a walk-in
    QDateTime challanDate;               // UTC
    QString status;                      // "OPEN", "CONVERTED", or another word as received
    qint64 itemCount = 0;                // a JSON integer

    static DeliveryChallanListItem fromJson(const Json &json);
};

// The first page of the list and how many challans match in all.
struct DeliveryChallanPage {
    QList<DeliveryChallanListItem> items;
    qint64 total = 0;

    static DeliveryChallanPage fromJson(const Json &json);
};

// A saved line; its "id" is checked, not kept.
struct DeliveryChallanItemView {
    QString productId;
    QString productName;
    double quantity = 0;

    static DeliveryChallanItemView fromJson(const Json &json);
};

// One whole challan.
struct DeliveryChallan {
    QString id;
    QString challanNumber;
    std::optional<QString> customerId;
    std::optional<QString> customerName;
    QDateTime challanDate; // UTC
    QString status;
    std::optional<QString> convertedToBillId;
    std::optional<QString> notes;
    QList<DeliveryChallanItemView> items;

    bool isOpen() const { return status == QLatin1String("OPEN"); }

    static DeliveryChallan fromJson(const Json &json);
};

// A line being entered; the name is shown, never sent.
struct DeliveryChallanCartLine {
    QString productId;
    QString productName;
    double quantity = 0;

    Json toJson() const;
};

// The body that creates a challan: "customerId" only when set, "items" always, "notes" only when
// not empty (sent untrimmed).
struct CreateDeliveryChallanInput {
    std::optional<QString> customerId;
    QList<DeliveryChallanCartLine> items;
    std::optional<QString> notes;

    Json toJson() const;
};
