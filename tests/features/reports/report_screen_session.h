#pragma once

#include "features/customers/customers_session.h"

#include "features/reports/hsn_sac_report_screen.h"
#include "platform/ui/snack_bar.h"
#include "support/server_gate.h"
#include "support/utc_time.h"

#include <QProgressBar>

// A member of store "org_a" who may view GST reports, on 10 May 2025 in India, with a report
// screen (the HSN/SAC summary unless told) open on the store session.
template <typename Screen = HsnSacReportScreen>
struct ReportScreenSession {
    TestServer server;
    ServerGate gate;
    CustomersSession session{server.baseUrl()};
    FakeFileDialogs &files = session.doubles.fileDialogs;
    Screen *screen = new Screen(session.store());

    // Shows the screen, at now on the clock, once the first reply is served (the test serves it),
    // to a member with the rights given.
    void open(const QDateTime &now = utc("2025-05-10T06:00:00"), const QByteArray &rights = R"({"reportsGst":"VIEW"})")
    {
        serveMember(server, rights);
        session.signIn(QStringLiteral("tok"), QStringLiteral("org_a"));
        session.clock.setNow(now);
        session.show(screen);
        session.window.resize(1280, 800);
        QTRY_VERIFY(screen->controller());
    }

    ReportController &controller() const { return *screen->controller(); }
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return screen->template findChild<T *>(QLatin1String(name));
    }
    bool shown(const char *name) const { return child(name) && child(name)->isVisibleTo(screen); }
    QString snack() const
    {
        SnackBar *bar = session.navigator()->snackBar();
        return bar->isVisible() ? bar->text() : QString();
    }
};
