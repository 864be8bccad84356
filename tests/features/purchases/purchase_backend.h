/*
 * Starts the development back-end inside the test process with an HTTP client connected to it, so
 * tests can send real requests and also look at the store behind them. The access tokens go into
 * the store before it is moved into the back-end, and the client is built with the port that
 * start() returns.
 */
#pragma once

#include "dev_backend/dev_backend.h"

#include <httplib.h>

#include <QString>

#include <chrono>
#include <memory>

// The demo back-end (or another store) on an ephemeral port, with tokens of the owner ("shop") and
// of the view-only member ("viewer").
struct PurchaseBackend {
    // Declared before the client, so the client is destroyed first.
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    explicit PurchaseBackend(devbackend::DemoStore store = devbackend::DemoStore::withDemoData())
    {
        const auto later = std::chrono::system_clock::now() + std::chrono::hours(1);
        store.accessTokens["shop"] = {"usr_1", "org_1", later};
        store.accessTokens["viewer"] = {"usr_4", "org_1", later};
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
        // Paths are sent as written, so a caller has to percent-encode query values itself.
        client->set_url_encode(false);
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(backend->port()); }

    static httplib::Headers auth(const std::string &token) { return {{"Authorization", "Bearer " + token}}; }

    devbackend::Json get(const std::string &path, const std::string &token = "shop")
    {
        // With exceptions turned off, a body that is not JSON parses to a discarded value instead
        // of throwing.
        return devbackend::Json::parse(client->Get(path.c_str(), auth(token))->body, nullptr, false);
    }
    httplib::Result post(const std::string &path, const devbackend::Json &body, const std::string &token = "shop")
    {
        return client->Post(path.c_str(), auth(token), body.dump(), "application/json");
    }
    httplib::Result patch(const std::string &path, const devbackend::Json &body)
    {
        return client->Patch(path.c_str(), auth("shop"), body.dump(), "application/json");
    }

    // Gives -1 when no listed account has the id.
    double balanceOf(const std::string &accountId)
    {
        for (const devbackend::Json &account : get("/accounts")) {
            if (account["id"] == accountId)
                return account["balance"].get<double>();
        }
        return -1;
    }
    // A product's stock and purchase price as the store holds them.
    devbackend::Json product(const std::string &id)
    {
        // The lock is held until both values have been copied into the JSON. The id has to name a
        // product of org_1.
        const std::unique_lock storeLock = backend->lockStore("org_1");
        const devbackend::CatalogStore::Product *p = backend->store().catalogs["org_1"].product(id);
        return devbackend::Json{{"stockQty", p->stockQty}, {"purchasePrice", p->purchasePrice}};
    }
};
