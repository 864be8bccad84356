#pragma once

#include "dev_backend/dev_backend.h"
#include "dev_backend/server/gst_demo_seed.h"
#include "support/reply_json.h"

#include <httplib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

// The demo back-end, called over HTTP as the shop's owner, with the figures a test checks a
// request against read straight from the store.
struct OwnerBackend {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<httplib::Client> client;

    explicit OwnerBackend(devbackend::DemoStore store = devbackend::DemoStore::withDemoData(),
                          devbackend::DevControlRoute controlRoute = devbackend::DevControlRoute::Closed)
    {
        using namespace std::chrono_literals;
        backend = std::make_unique<devbackend::DevBackend>(std::move(store), controlRoute);
        backend->setLogger([](const std::string &) {});
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->start());
        const std::unique_lock accounts = backend->lockAccounts();
        backend->store().accessTokens["shop"] = {"usr_1", "org_1", backend->now() + 1h};
    }

    // The demo shop's data, with the GST and return examples the executable serves it with when
    // examples is set.
    static devbackend::DemoStore demoStore(bool examples)
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        if (examples) {
            const auto now = std::chrono::system_clock::now();
            devbackend::seedGstr1Examples(store, now);
            devbackend::seedGstr2Examples(store, now);
            devbackend::seedReturnExamples(store, now);
        }
        return store;
    }

    httplib::Result get(const std::string &path) { return client->Get(path.c_str(), headers()); }
    httplib::Result post(const std::string &path, const devbackend::Json &body)
    {
        return client->Post(path.c_str(), headers(), body.dump(), "application/json");
    }
    httplib::Result patch(const std::string &path, const devbackend::Json &body)
    {
        return client->Patch(path.c_str(), headers(), body.dump(), "application/json");
    }
    httplib::Result remove(const std::string &path) { return client->Delete(path.c_str(), headers()); }

    // Moves the back-end's clock to at; the owner's token stays good whatever the time.
    void setNow(devbackend::DemoStore::TimePoint at)
    {
        backend->setNow([at] { return at; });
        const std::unique_lock accounts = backend->lockAccounts();
        backend->store().accessTokens["shop"].expiresAt = devbackend::DemoStore::TimePoint::max();
    }

    double balanceOf(const std::string &accountId)
    {
        const std::unique_lock storeLock = backend->lockStore("org_1");
        return backend->store().accountBooks["org_1"].account(accountId)->balance;
    }
    double stockOf(const std::string &productId)
    {
        const std::unique_lock storeLock = backend->lockStore("org_1");
        return backend->store().catalogs["org_1"].product(productId)->stockQty;
    }

private:
    static httplib::Headers headers() { return {{"Authorization", "Bearer shop"}}; }
};
