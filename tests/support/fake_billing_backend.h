#pragma once

#include "core/api/json.h"
#include "support/bill_json.h"
#include "support/server_gate.h"
#include "support/test_server.h"

#include <httplib.h>

#include <atomic>
#include <string>

// What the bill form talks to, served on a test server: two accounts, three products (one per
// barcode "8901", "8902", "8903"; "boom" fails with 500, anything else is 404), customers in
// state 27 ("cus_27") and 29 ("cus_29"), and a preview that prices like the back-end: CGST and
// SGST 9 % each within the store's state 27, IGST 18 % across states, nothing without GST, the
// line's rate overrides when sent; it refuses a payment above the total. The first holdPreviews
// previews wait for previewGate.
struct FakeBillingBackend {
    TestServer &server;
    ServerGate previewGate;
    std::atomic<int> holdPreviews{0};
    std::atomic<int> previewCount{0};

    static Json product(const std::string &id, const std::string &name, double price, bool low = false,
                        bool negative = false)
    {
        return Json{{"id", id},          {"name", name},       {"purchasePrice", price / 2},
                    {"sellingPrice", price}, {"stockQty", 10}, {"isActive", true},
                    {"isLowStock", low}, {"isNegativeStock", negative}};
    }

    static Json products()
    {
        return Json::array({product("p1", "Tata Salt 1kg", 28), product("p2", "Amul Ghee 1L", 620, true, true),
                            product("p3", "Parle-G 800g", 95, true)});
    }

    static Json customer(const std::string &id, const std::string &name, const char *phone)
    {
        return Json{{"id", id}, {"name", name}, {"phone", phone ? Json(phone) : Json(nullptr)}};
    }

    // The figures of a bill body: per line price × quantity less discount, taxed as above.
    static Json price(const Json &body)
    {
        const std::string mode = body.value("taxMode", "WITH_GST");
        const bool interState = body.contains("customerId") && body["customerId"] == "cus_29";
        double subtotal = 0, cgst = 0, sgst = 0, igst = 0;
        Json items = Json::array();
        for (const Json &line : body["items"]) {
            const double gross = line["unitPriceOverride"].get<double>() * line["quantity"].get<double>();
            const double net = gross - gross * line.value("itemDiscountPercent", 0.0) / 100;
            double c = mode == "WITHOUT_GST" || interState ? 0 : 9;
            double s = c;
            double i = mode != "WITHOUT_GST" && interState ? 18 : 0;
            c = line.value("cgstPercentOverride", c);
            s = line.value("sgstPercentOverride", s);
            i = line.value("igstPercentOverride", i);
            subtotal += net;
            cgst += net * c / 100;
            sgst += net * s / 100;
            igst += net * i / 100;
            items.push_back(Json{{"productId", line["productId"]}, {"unitPrice", line["unitPriceOverride"]},
                                 {"itemDiscountAmount", gross - net}, {"lineTotal", net}, {"cgstPercent", c},
                                 {"sgstPercent", s}, {"igstPercent", i}, {"cgstAmount", net * c / 100},
                                 {"sgstAmount", net * s / 100}, {"igstAmount", net * i / 100},
                                 {"cessPercent", 0}, {"cessAmount", 0}});
        }
        const double discount = subtotal * body.value("billDiscountPercent", 0.0) / 100;
        const double grand = subtotal - discount + cgst + sgst + igst;
        double paid = 0;
        for (const Json &payment : body.value("payments", Json::array()))
            paid += payment["amount"].get<double>();
        return Json{{"subtotal", subtotal}, {"billDiscountAmount", discount}, {"taxableAmount", subtotal - discount},
                    {"cgstAmount", cgst},    {"sgstAmount", sgst},            {"igstAmount", igst},
                    {"cessAmount", 0},       {"glsAmount", 0},                {"grandTotal", grand},
                    {"dueAmount", grand - paid}, {"items", items}};
    }

    // The bill the back-end files for a body.
    static Json bill(const Json &body, const std::string &id, const std::string &number)
    {
        const Json figures = price(body);
        Json record = billJson(id, number);
        for (const char *key : {"subtotal", "billDiscountAmount", "taxableAmount", "cgstAmount", "sgstAmount",
                                "igstAmount", "grandTotal", "dueAmount"})
            record[key] = figures[key];
        record["paidAmount"] = figures["grandTotal"].get<double>() - figures["dueAmount"].get<double>();
        record["paymentStatus"] = figures["dueAmount"].get<double>() > 0 ? "DUE" : "PAID";
        return record;
    }

    explicit FakeBillingBackend(TestServer &testServer)
        : server(testServer)
    {
        server.onJson("GET", "/accounts", 200,
                      R"([{"id":"acc_cash","name":"Cash","type":"CASH","balance":0},)"
                      R"({"id":"acc_bank","name":"HDFC Bank","type":"BANK","balance":0}])");
        server.on("GET", "/products", [](const httplib::Request &req, httplib::Response &res) {
            const std::string search = req.get_param_value("search");
            Json items = Json::array();
            for (const Json &p : products()) {
                std::string name = p["name"];
                if (search.empty() || name.find(search) != std::string::npos)
                    items.push_back(p);
            }
            res.set_content(Json{{"items", items}, {"total", items.size()}}.dump(), "application/json");
        });
        for (int i = 0; i < 3; ++i)
            server.onJson("GET", QStringLiteral("/products/by-barcode/890%1").arg(i + 1), 200,
                          QByteArray::fromStdString(products()[size_t(i)].dump()));
        server.onJson("GET", "/products/by-barcode/boom", 500, R"({"message":"Barcode look-up failed."})");
        server.setFallback([](const httplib::Request &, httplib::Response &res) {
            res.status = 404;
            res.set_content(R"({"message":"Not found."})", "application/json");
        });
        server.on("GET", "/customers", [](const httplib::Request &req, httplib::Response &res) {
            const std::string search = req.get_param_value("search");
            Json items = Json::array();
            for (const Json &c : {customer("cus_27", "Asha Traders", "9822011001"),
                                  customer("cus_29", "Meena Stores", nullptr)}) {
                if (search.empty() || c["name"].get<std::string>().find(search) != std::string::npos)
                    items.push_back(c);
            }
            res.set_content(Json{{"items", items}, {"total", items.size()}}.dump(), "application/json");
        });
        server.onJson("GET", "/customers/cus_27", 200,
                      QByteArray::fromStdString(customer("cus_27", "Asha Traders", "9822011001").dump()));
        server.on("POST", "/customers", [](const httplib::Request &req, httplib::Response &res) {
            Json body = Json::parse(req.body);
            body["id"] = "cus_new";
            res.status = 201;
            res.set_content(body.dump(), "application/json");
        });
        server.on("POST", "/bills/preview", [this](const httplib::Request &req, httplib::Response &res) {
            ++previewCount;
            if (holdPreviews.fetch_sub(1) > 0)
                previewGate.wait();
            const Json figures = price(Json::parse(req.body));
            if (figures["dueAmount"].get<double>() < -0.001) {
                res.status = 422;
                res.set_content(R"({"message":"Payment exceeds the bill total."})", "application/json");
                return;
            }
            res.set_content(figures.dump(), "application/json");
        });
        server.on("POST", "/bills", [](const httplib::Request &req, httplib::Response &res) {
            res.status = 201;
            res.set_content(bill(Json::parse(req.body), "b_new", "INV-000042").dump(), "application/json");
        });
    }

    // The preview handler reads this object: the server stops before it goes.
    ~FakeBillingBackend()
    {
        previewGate.open();
        server.stop();
    }

    // The bodies sent to method + path, in order.
    QList<Json> bodies(const QString &method, const QString &path) const
    {
        QList<Json> out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == method && r.path == path)
                out << Json::parse(r.body.toStdString());
        }
        return out;
    }
};
