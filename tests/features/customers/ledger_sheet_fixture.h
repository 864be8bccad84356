#pragma once

#include "customers_session.h"

#include "platform/ui/snack_bar.h"
#include "support/server_gate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

// A member of store "org_a" with the given rights, signed in on a test server that answers GET
// ledgerPath with ledger (or ledgerStatus with notFound; held until the gate opens while
// holdLedger) and GET /accounts with accounts. Sheets open over anchor, on the session whose save
// dialog is files.
struct LedgerSheetFixture {
    // What the server's handlers read, kept alive until the server has stopped.
    std::string ledger;
    std::string accounts = R"([{"id":"acc_cash","name":"Cash","type":"CASH","balance":100},)"
                           R"({"id":"acc_bank","name":"HDFC","type":"BANK","balance":900}])";
    int ledgerStatus = 200;
    bool holdLedger = false;
    TestServer server;
    ServerGate gate;
    CustomersSession session{server.baseUrl()};
    FakeFileDialogs &files = session.doubles.fileDialogs;
    QWidget *anchor = nullptr;

    LedgerSheetFixture(const QByteArray &rights, const QString &ledgerPath, std::string ledgerBody,
                       std::string notFound)
        : ledger(std::move(ledgerBody))
    {
        serveMember(server, rights);
        server.on("GET", ledgerPath, [this, notFound](const httplib::Request &, httplib::Response &res) {
            if (holdLedger)
                gate.wait();
            res.status = ledgerStatus;
            res.set_content(ledgerStatus == 200 ? ledger : notFound, "application/json");
        });
        server.on("GET", "/accounts", [this](const httplib::Request &, httplib::Response &res) {
            res.set_content(accounts, "application/json");
        });
        session.signIn(QStringLiteral("tok"), QStringLiteral("org_a"));
        server.clearRequests();
        anchor = new QWidget;
        session.show(anchor);
    }

    QWidget *top() const { return session.navigator()->topContent(); }
    QString snack() const { return session.navigator()->snackBar()->text(); }

    // The targets of the requests with method, in order.
    QStringList paths(const QString &method = QStringLiteral("GET")) const
    {
        QStringList out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method == method)
                out << QString::fromUtf8(r.target);
        }
        return out;
    }
    template <typename T>
    T *inTop(const char *name) const
    {
        return top()->findChild<T *>(QLatin1String(name));
    }

    // Whether the payment dialog on top refuses amount, sending nothing.
    bool refusesPayment(const QString &amount) const
    {
        inTop<QLineEdit>("settlementAmount")->setText(amount);
        inTop<QPushButton>("settleButton")->click();
        return QTest::qWaitFor([this] {
            return inTop<QLabel>("settlementMessage")->text() == QLatin1String("Pick an account and enter a valid amount.");
        }) && paths(QStringLiteral("POST")).isEmpty();
    }

    // What a payment dialog refuses: amounts that are none, and any amount without accounts.
    static void addRefusedPaymentRows()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("accounts");
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("negative") << "-5" << true;
        QTest::newRow("letters") << "abc" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("group separator") << "1,000" << true;
        QTest::newRow("no accounts") << "500.00" << false;
    }
};
