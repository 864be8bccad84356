#pragma once

#include <QByteArray>

// A purchase reply as the back-end sends it, with one line of 2 × 100 at 9 % + 9 %; `extra` is
// spliced in before the closing brace (",\"notes\":\"...\"" and the like).
inline QByteArray purchaseJson(const QByteArray &id = "p1", const QByteArray &extra = {})
{
    return R"({"id":")" + id + R"(","supplierName":"Deccan Wholesale","purchaseDate":"2024-05-09T18:30:00.000Z",)"
           R"("subtotal":200,"cgstAmount":18,"sgstAmount":18,"igstAmount":0,"grandTotal":236,)"
           R"("items":[{"id":"i1","productId":"prd_1","productName":"Atta","quantity":2,)"
           R"("purchaseRateAtPurchase":100,"cgstPercent":9,"sgstPercent":9,"igstPercent":0,)"
           R"("cgstAmount":18,"sgstAmount":18,"igstAmount":0,"lineTotal":200}])"
           + extra + "}";
}

// A payment element of a purchase reply.
inline QByteArray purchasePaymentJson(const QByteArray &accountId, const QByteArray &amount)
{
    return R"({"id":"pp_)" + accountId + R"(","accountId":")" + accountId + R"(","amount":)" + amount +
           R"(,"paymentDate":"2024-05-10T04:00:00.000Z"})";
}
