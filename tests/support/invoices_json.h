#pragma once

#include "core/api/json.h"

// A register reply of March 2026: a walk-in sale and a store-credit sale return of two lines.
inline Json invoicesReportJson()
{
    return Json::parse(R"({
        "from": "2026-02-28T18:30:00.000Z",
        "to": "2026-03-31T18:29:59.999Z",
        "documents": [
            {"id": "ret_4", "documentType": "SALE_RETURN", "number": "SR-4", "partyName": "Asha Traders",
             "date": "2026-03-04T20:00:00.000Z", "amount": 157.5, "status": null, "reason": "Torn packet",
             "refundMethod": "CREDIT_NOTE",
             "items": [{"productName": "Toor Dal 1 kg", "quantity": 1.5, "amount": 150},
                       {"productName": "Tata Salt 1 kg", "quantity": 1, "amount": 7.5}]},
            {"id": "bill_9", "documentType": "SALE", "number": "INV-000012", "partyName": "Walk-in",
             "date": "2026-03-03T05:00:00.000Z", "amount": 1180.59, "status": "PAID"}
        ],
        "summary": {"salesCount": 1, "salesAmount": 1180.59, "purchasesCount": 0, "purchasesAmount": 0,
                    "saleReturnsCount": 1, "saleReturnsAmount": 157.5, "purchaseReturnsCount": 0,
                    "purchaseReturnsAmount": 0}
    })");
}
