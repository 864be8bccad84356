#pragma once

#include "features/billing/bills_session.h"
#include "core/quotations/quotations_list_controller.h"
#include "features/quotations/quotation_list_screen.h"
#include "support/bill_json.h"
#include "support/server_gate.h"

#include <httplib.h>

#include <QPushButton>
#include <QToolButton>

// A quotation-type list shown to a member with the given rights, on a test server that lists
// `page` and the store's accounts.
struct QuotationScreensFixture {
    // What the server's handlers read, kept alive until the server has stopped.
    Json page;
    TestServer server;
    ServerGate gate;
    BillsSession session{server};
    QuotationListScreen *screen = nullptr;

    static Json document(const std::string &id, const std::string &number, bool converted = false)
    {
        Json bill = billJson(id, number);
        bill["type"] = "QUOTATION";
        bill["grandTotal"] = 1180;
        bill["convertedToBillId"] = converted ? Json("b77") : Json(nullptr);
        return bill;
    }

    explicit QuotationScreensFixture(const QuotationCollection &collection, const QByteArray &rights,
                                     Json items = Json::array({document("q1", "QT-1"), document("q2", "QT-2")}),
                                     long long total = 55)
        : page(Json{{"items", items}, {"total", total}})
    {
        session.signIn(rights);
        const std::string base = collection.basePath.toStdString();
        server.on("GET", collection.basePath, [this](const httplib::Request &, httplib::Response &res) {
            res.set_content(page.dump(), "application/json");
        });
        server.onJson("GET", "/accounts", 200,
                      R"([{"id":"acc_cash","name":"Cash","type":"CASH","balance":10},)"
                      R"({"id":"acc_bank","name":"HDFC","type":"BANK","balance":5}])");
        screen = new QuotationListScreen(session.store(), collection);
        session.show(screen);
        QTRY_VERIFY(screen->controller() && !screen->controller()->isLoading());
    }

    ~QuotationScreensFixture() { gate.open(); }

    QList<QWidget *> cards() const
    {
        QList<QWidget *> out;
        for (QWidget *card : screen->findChildren<QWidget *>(QStringLiteral("quotationCard")))
            out.append(card);
        return out;
    }
    QWidget *card(int index) const { return cards().at(index); }
    QWidget *top() const { return session.navigator()->topContent(); }
    int count(const QString &method, const QString &path) const { return int(session.targets(method, path).size()); }
    QList<QByteArray> bodies(const QString &method, const QString &path) const
    {
        QList<QByteArray> out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == method && r.path == path)
                out << r.body;
        }
        return out;
    }
};
