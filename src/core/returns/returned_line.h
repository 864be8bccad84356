#pragma once

#include "core/api/json.h"

#include <QString>

// One returned line as recorded, of a sale or a purchase return; each adds the key of the
// document line it came from.
struct ReturnedLine {
    QString id;
    QString productId;
    QString productName;
    double quantity = 0;
    double refundAmount = 0;

protected:
    // Reads the shared members; TypeError for a missing or mistyped one.
    void readShared(const Json &json);
};
