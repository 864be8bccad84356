#pragma once

#include "features/customers/customers_session.h"
#include "features/settings/settings_screen.h"
#include "features/settings/tax_section.h"
#include "features/settings/units_section.h"
#include "core/tax/tax_controller.h"
#include "platform/ui/snack_bar.h"
#include "support/server_gate.h"
#include "ui/widgets/app_text_field.h"

#include <httplib.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <mutex>

// The Settings page of one member of "Asha's Shop" (org_a) on the test server. The store record
// and the member's rights are the test's; PATCH /organizations/me answers with patchReply (the
// store record as the back-end keeps it) and waits for the gate while holdPatch is set. The units
// and tax cards find empty lists unless routes, run before the page is built, answer otherwise.
struct SettingsFixture {
    static inline const QByteArray ashaStore =
        R"({"id":"org_a","name":"Asha's Shop","address":"12 MG Road","phone":"9876543210","email":"a@shop.in",)"
        R"("gstin":"27ABCDE1234F1Z0","glsEnabled":false,"invoiceTheme":"modernBlue","invoicePrefix":"INV-",)"
        R"("nextInvoiceSequence":7})";
    static inline const QByteArray manage = R"({"settings":"MANAGE"})";
    static inline const QByteArray viewOnly = R"({"settings":"VIEW"})";

    // Read by the server's handlers: declared before it.
    std::mutex replyMutex;
    int patchStatus = 200;
    QByteArray patchReply;
    bool holdPatch = false;
    TestServer server;
    ServerGate gate; // after the server, so it opens before the server stops
    std::unique_ptr<CustomersSession> session;
    SettingsScreen *screen = nullptr;

    explicit SettingsFixture(const QByteArray &store = ashaStore, const QByteArray &rights = manage,
                             const std::function<void(TestServer &)> &routes = {})
        : patchReply(store)
    {
        const QByteArray membership = R"({"organization":)" + store + R"(,"role":"OWNER","status":"ACTIVE","permissions":)" +
                                      rights + "}";
        server.onJson("GET", "/auth/me", 200, R"({"id":"usr_1","email":"a@shop.in"})");
        server.onJson("GET", "/organizations/mine", 200, "[" + membership + "]");
        server.onJson("POST", "/auth/select-organization", 200, R"({"accessToken":"acc","refreshToken":"ref"})");
        server.onJson("GET", "/organizations/me", 200,
                      R"({"organization":)" + store + R"(,"role":"OWNER","permissions":)" + rights + "}");
        server.on("PATCH", "/organizations/me", [this](const httplib::Request &, httplib::Response &res) {
            bool hold = false;
            {
                std::lock_guard lock(replyMutex);
                hold = holdPatch;
                res.status = patchStatus;
                res.set_content(patchReply.toStdString(), "application/json");
            }
            if (hold)
                gate.wait();
        });
        for (const char *list : {"/units", "/tax-groups", "/tax-rules", "/categories"})
            server.onJson("GET", QString::fromLatin1(list), 200, "[]");
        if (routes)
            routes(server);
        session = std::make_unique<CustomersSession>(server.baseUrl());
        session->signIn(QStringLiteral("tok"), QStringLiteral("org_a"));
        screen = new SettingsScreen(session->store());
        session->show(screen);
        session->window.resize(1280, 800);
        waitForCardLoads();
        server.clearRequests();
    }

    // The units and tax cards load when built; their requests are over before a test starts.
    void waitForCardLoads() const
    {
        const auto *units = screen->findChild<UnitsSection *>();
        const auto *taxes = screen->findChild<TaxSection *>();
        QVERIFY2(QTest::qWaitFor([&] { return !units->isLoading() && !taxes->controller()->isLoading(); }),
                 "the units and tax cards never finished loading");
    }

    void answerPatch(int status, const QByteArray &body)
    {
        std::lock_guard lock(replyMutex);
        patchStatus = status;
        patchReply = body;
    }

    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return screen->findChild<T *>(name);
    }
    AppTextField *field(const QString &name) const { return find<AppTextField>(name); }
    QPushButton *button(const QString &name) const { return find<QPushButton>(name); }
    void type(const QString &fieldName, const QString &text) const { field(fieldName)->lineEdit()->setText(text); }

    QString snack() const
    {
        SnackBar *bar = session->navigator()->snackBar();
        return bar->isVisible() ? bar->text() : QString();
    }

    // The bodies of the PATCH requests sent so far, as sent.
    QList<QByteArray> patchBodies() const
    {
        QList<QByteArray> bodies;
        for (const RecordedRequest &request : server.requests()) {
            if (request.method == QLatin1String("PATCH"))
                bodies.append(request.body);
        }
        return bodies;
    }
};
