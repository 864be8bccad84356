#pragma once

#include "dev_backend/dev_backend.h"
#include "features/customers/customers_session.h"
#include "features/team/team_screen.h"
#include "core/team/team_controller.h"

#include <QTest>

#include <memory>

// The demo back-end with the Team page open as one of Sharma General Store's members: "owner"
// (usr_1), "manager" (manager@, usr_5) or "viewer" (viewer@, usr_4).
struct TeamSession {
    std::unique_ptr<devbackend::DevBackend> backend;
    std::unique_ptr<CustomersSession> session;
    TeamScreen *screen = nullptr;

    explicit TeamSession(const std::string &userId)
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        store.accessTokens["signin"] = {userId, "", std::chrono::system_clock::now() + std::chrono::hours(1)};
        backend = std::make_unique<devbackend::DevBackend>(std::move(store));
        backend->setLogger([](const std::string &) {});
        backend->start();
        session = std::make_unique<CustomersSession>(QStringLiteral("http://127.0.0.1:%1").arg(backend->port()));
        session->signIn(QStringLiteral("signin"), QStringLiteral("org_1"));
        screen = new TeamScreen(session->store());
        session->show(screen);
        session->window.resize(1280, 800);
        QTRY_VERIFY(screen->controller()->presets().has_value());
    }

    TeamController &controller() const { return *screen->controller(); }
};
