/*
 * Sets up a signed-in store member against a local test server, so that the purchase return views
 * can be opened and the requests they send counted. The constructor serves the member's rights
 * before it signs in, shows the home page, and then clears the recorded requests, so counts cover
 * what a test does afterwards. A separate helper builds the JSON of one recorded return for canned
 * replies.
 */
#pragma once

#include "features/customers/customers_session.h"

#include "support/server_gate.h"

#include <QByteArray>

inline const QByteArray purchaseManageRights = R"({"purchases":"MANAGE"})";
inline const QByteArray purchaseViewRights = R"({"purchases":"VIEW"})";

// A member of store "org_a" with the given rights on a test server, and a page to open the
// purchase return views over.
struct PurchaseReturnSession {
    // Declared before the session, which is built from its baseUrl(): members are initialised in
    // declaration order.
    TestServer server;
    ServerGate gate;
    CustomersSession session{server.baseUrl()};
    QWidget *home = new QWidget;

    explicit PurchaseReturnSession(const QByteArray &rights = purchaseManageRights)
    {
        serveMember(server, rights);
        session.signIn(QStringLiteral("tok"), QStringLiteral("org_a"));
        session.show(home);
        server.clearRequests();
    }

    int count(const QString &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == method && r.path == path;
        return n;
    }
};

// A recorded purchase return as the back-end sends it; referenceNumber null for none.
inline QByteArray purchaseReturnReply(const char *id, const char *referenceNumber, const char *method, double total,
                                      const char *debitNoteNumber = nullptr)
{
    // The quotes are added here, so a missing number becomes the JSON literal null and not the
    // string "null".
    const QByteArray reference = referenceNumber ? "\"" + QByteArray(referenceNumber) + "\"" : QByteArray("null");
    // The note carries the same amount as the return, since both are written from total.
    const QByteArray note = debitNoteNumber ? R"({"id":"dn1","debitNoteNumber":")" + QByteArray(debitNoteNumber) +
                                                  R"(","amount":)" + QByteArray::number(total) +
                                                  R"(,"createdAt":"2025-03-05T08:35:00.000Z"})"
                                            : QByteArray("null");
    return R"({"id":")" + QByteArray(id) + R"(","purchaseId":"p1","referenceNumber":)" + reference +
           R"(,"supplierName":"Deccan Wholesale","reason":"Damaged","refundMethod":")" + method +
           R"(","accountId":null,"totalRefundAmount":)" + QByteArray::number(total) +
           R"(,"createdAt":"2025-03-04T20:00:00.000Z","items":[{"id":"ri1","purchaseItemId":"i1",)"
           R"("productId":"prd_1","productName":"Atta","quantity":1,"refundAmount":)" +
           QByteArray::number(total) + R"(}],"debitNote":)" + note + "}";
}
