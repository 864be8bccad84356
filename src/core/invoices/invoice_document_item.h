#pragma once

#include "core/api/json.h"

#include <QString>

// One returned line of a return in the register: what came back and what it refunded.
struct InvoiceDocumentItem {
    QString productName;
    double quantity = 0;
    double amount = 0; // the refund of the line

    // Every key is required; TypeError for a line of another shape.
    static InvoiceDocumentItem fromJson(const Json &json);
};
