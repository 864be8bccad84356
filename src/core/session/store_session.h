#pragma once

#include "core/api/api_client.h"
#include "core/api/http_client.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>

class AuthController;
class Clock;
class FileDialogs;
class LinkOpener;
class OrganizationController;
class PdfPrintService;
class PermissionMap;
class PreferencesStore;

// What the screens of a signed-in store stand on: the sign-in and its authorised calls, the active
// store and the member's rights in it, the clock, the back-end's address with the factory of its
// HTTP clients, the local preferences, and the platform's file dialogs, printing and link opener.
// The shell makes one per store; every screen, sheet and dialog of the store takes it in its
// constructor (an opener function passes it on), and tests make one over their test server and a
// manual clock. It owns nothing: the services outlive it.
//
//     m_controller = new ExpenseController(session.repository<ExpenseRepository>(), session.auth(), this);
class StoreSession {
public:
    struct Services {
        AuthController &auth;
        OrganizationController &organization;
        Clock &clock;
        PreferencesStore &preferences;
        FileDialogs &fileDialogs;
        PdfPrintService &printService;
        LinkOpener &links;
        std::function<std::shared_ptr<HttpClient>()> makeHttpClient;
        QString baseUrl;
    };

    explicit StoreSession(Services services);

    StoreSession(const StoreSession &) = delete;
    StoreSession &operator=(const StoreSession &) = delete;

    AuthController &auth() const { return m_services.auth; }
    OrganizationController &organization() const { return m_services.organization; }
    // The member's rights in the active store (none before a store is ready).
    const PermissionMap &permissions() const;
    // The active store's id; empty before a store is ready.
    QString storeId() const;
    Clock &clock() const { return m_services.clock; }
    PreferencesStore &preferences() const { return m_services.preferences; }
    FileDialogs &fileDialogs() const { return m_services.fileDialogs; }
    PdfPrintService &printService() const { return m_services.printService; }
    LinkOpener &links() const { return m_services.links; }

    QString baseUrl() const { return m_services.baseUrl; }
    // A new HTTP client of its own, for a caller that sends beside ApiClient (a PDF download).
    std::shared_ptr<HttpClient> httpClient() const { return m_services.makeHttpClient(); }
    // A REST client of its own on the back-end.
    ApiClient api() const { return ApiClient(httpClient(), m_services.baseUrl); }
    // A repository over a client of its own; args follow the client in its constructor.
    template <typename Repository, typename... Args>
    Repository repository(Args &&...args) const
    {
        return Repository(api(), std::forward<Args>(args)...);
    }

private:
    Services m_services;
};
