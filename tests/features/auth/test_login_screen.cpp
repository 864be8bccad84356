#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/theme/app_theme.h"
#include "dev_backend/dev_backend.h"
#include "features/auth/login_screen.h"
#include "features/auth/otp_code_input.h"
#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/recording_system_actions.h"
#include "support/server_gate.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// A login screen on the test server, shown in a window that has the keyboard focus.
struct Fixture {
    TestServer server;
    InMemorySecureStore store;
    ManualClock clock;
    RecordingSystemActions system;
    AppTheme theme = AppTheme::light();
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), store};
    std::unique_ptr<LoginScreen> screen;

    explicit Fixture(int width = 1000)
    {
        runTask(auth.bootstrap());
        screen = std::make_unique<LoginScreen>(auth, system, clock, theme);
        screen->resize(width, 760);
        screen->show();
        screen->activateWindow();
        (void)QTest::qWaitForWindowActive(screen.get());
    }

    template <typename T>
    T *find(const char *name) const
    {
        return screen->findChild<T *>(QString::fromLatin1(name));
    }

    QLineEdit *box(int i) const { return find<QLineEdit>(QStringLiteral("codeBox%1").arg(i).toLatin1().constData()); }

    void typeEmailAndSend(const QString &email)
    {
        QLineEdit *field = find<QLineEdit>("emailField");
        field->clear();
        QTest::keyClicks(field, email);
        QTest::mouseClick(find<QPushButton>("sendCodeButton"), Qt::LeftButton);
    }

    // Sends a code to the address and waits for the code step.
    void reachCodeStep()
    {
        server.onJson("POST", "/auth/otp/request", 200, R"({"message":"sent"})");
        typeEmailAndSend(QStringLiteral("owner@shop.in"));
        QTRY_COMPARE(auth.status(), AuthStatus::OtpSent);
        QTRY_VERIFY(!auth.isLoading());
    }

    QString codeInBoxes() const
    {
        QString code;
        for (int i = 0; i < 6; ++i)
            code += box(i)->text();
        return code;
    }
};

// Types each character into whichever widget has the focus, as a person would.
void typeDigits(const QString &digits)
{
    for (const QChar c : digits)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

void paste(QLineEdit *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class LoginScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emailValidation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem"); // empty: accepted
        QTest::addColumn<QByteArray>("sentBody");
        QTest::newRow("empty") << "" << "Enter your email" << QByteArray();
        QTest::newRow("spaces only") << "   " << "Enter your email" << QByteArray();
        QTest::newRow("no dot") << "owner@shop" << "Enter a valid email" << QByteArray();
        QTest::newRow("no at") << "owner.shop.in" << "Enter a valid email" << QByteArray();
        QTest::newRow("trimmed") << "  owner@shop.in  " << "" << QByteArray(R"({"email":"owner@shop.in"})");
    }

    void emailValidation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        QFETCH(QByteArray, sentBody);
        Fixture f;
        f.server.onJson("POST", "/auth/otp/request", 200, "{}");
        f.typeEmailAndSend(typed);
        auto *error = f.find<QLabel>("emailError");
        if (problem.isEmpty()) {
            QTRY_COMPARE(f.server.requestCount(), 1);
            QCOMPARE(f.server.lastRequest().body, sentBody);
            QVERIFY(error->isHidden());
        } else {
            QCOMPARE(error->text(), problem);
            QVERIFY(error->isVisible());
            // Nothing went out: a valid address sent next is the first request the server sees.
            f.typeEmailAndSend(QStringLiteral("owner@shop.in"));
            QTRY_COMPARE(f.server.requestCount(), 1);
            QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"email":"owner@shop.in"})"));
        }
    }

    // Right after sending, the code step counts 60 s down, then offers a new code; after an
    // error the same count-down runs on "Resend code".
    void resendCountdown()
    {
        Fixture f;
        f.reachCodeStep();
        auto *countdown = f.find<QLabel>("requestNewCodeCountdown");
        auto *requestNew = f.find<QPushButton>("requestNewCodeButton");
        QVERIFY(countdown->isVisible());
        QCOMPARE(countdown->text(), QStringLiteral("Request new code in 60s"));
        QVERIFY(!requestNew->isVisible());
        f.clock.advance(1000);
        QCOMPARE(countdown->text(), QStringLiteral("Request new code in 59s"));
        f.clock.advance(59'000);
        QCOMPARE(f.screen->resendCountdown(), 0);
        QVERIFY(requestNew->isVisible());
        QVERIFY(!countdown->isVisible());

        // A wrong code: the error branch, whose resend restarts the count-down.
        f.server.onJson("POST", "/auth/otp/verify", 400, R"({"message":"Invalid or expired code"})");
        paste(f.box(0), QStringLiteral("111111"));
        QTRY_COMPARE(f.auth.errorMessage(), std::optional<QString>(QStringLiteral("Invalid or expired code")));
        QTRY_VERIFY(!f.auth.isLoading());
        auto *resend = f.find<QPushButton>("resendCodeButton");
        QVERIFY(resend->isVisible());
        QVERIFY(resend->isEnabled());
        QCOMPARE(resend->text(), QStringLiteral("Resend code"));
        QCOMPARE(f.codeInBoxes(), QStringLiteral("111111")); // the digits stay, drawn in red
        QVERIFY(f.screen->findChild<OtpCodeInput *>()->hasError());
        // No connectivity hint for a reply from the back-end.
        QVERIFY(!f.find<QWidget>("codeStepHint")->isVisible());

        const int before = f.server.requestCount();
        QTest::mouseClick(resend, Qt::LeftButton);
        QTRY_COMPARE(f.server.requestCount(), before + 1);
        QCOMPARE(f.server.lastRequest().path, QStringLiteral("/auth/otp/request"));
        QTRY_VERIFY(!f.auth.isLoading());
        // The resend cleared the error: back to the plain branch, counting again.
        QVERIFY(countdown->isVisible());
        QCOMPARE(countdown->text(), QStringLiteral("Request new code in 60s"));
    }

    void pasteAndTyping_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("focused");
        QTest::newRow("six digits into box 0") << 0 << "123456" << "123456" << 5;
        QTest::newRow("four digits into box 3") << 3 << "9876" << "987" << 5;
        QTest::newRow("spaces dropped") << 0 << "12 34 56" << "123456" << 5;
        QTest::newRow("two digits into box 1") << 1 << "42" << "42" << 3;
    }

    void pasteAndTyping()
    {
        QFETCH(int, box);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QFETCH(int, focused);
        Fixture f;
        f.reachCodeStep();
        f.server.onJson("POST", "/auth/otp/verify", 400, R"({"message":"no"})");
        const int before = f.server.requestCount();
        paste(f.box(box), pasted);
        QString code;
        for (int i = box; i < 6; ++i)
            code += f.box(i)->text();
        QCOMPARE(code, expected);
        if (expected.size() == 6) {
            // The sixth digit submits without Continue.
            QTRY_COMPARE(f.server.requestCount(), before + 1);
            QVERIFY(f.server.lastRequest().body.contains(R"("code":"123456")"));
        } else {
            QVERIFY(f.box(focused)->hasFocus());
        }
    }

    void typingMovesAlongAndBackspaceStepsBack()
    {
        Fixture f;
        f.reachCodeStep();
        QVERIFY(f.box(0)->hasFocus());
        typeDigits(QStringLiteral("12"));
        QCOMPARE(f.codeInBoxes(), QStringLiteral("12"));
        QVERIFY(f.box(2)->hasFocus());
        QTest::keyClicks(f.box(2), QStringLiteral("x")); // letters are refused
        QCOMPARE(f.codeInBoxes(), QStringLiteral("12"));
        QVERIFY(f.box(2)->hasFocus());
        QTest::keyClick(f.box(2), Qt::Key_Backspace);
        QCOMPARE(f.box(1)->text(), QString());
        QVERIFY(f.box(1)->hasFocus());
        QCOMPARE(f.codeInBoxes(), QStringLiteral("1"));
    }

    void continueNeedsSixDigits()
    {
        Fixture f;
        f.reachCodeStep();
        auto *continueButton = f.find<QPushButton>("continueButton");
        QVERIFY(!continueButton->isEnabled());
        typeDigits(QStringLiteral("12345"));
        QVERIFY(!continueButton->isEnabled());
        // The sixth digit submits at once; while the request runs Continue stays disabled.
        ServerGate gate;
        f.server.on("POST", "/auth/otp/verify", [&](const httplib::Request &, httplib::Response &res) {
            gate.wait();
            res.status = 400;
            res.set_content(R"({"message":"no"})", "application/json");
        });
        QVERIFY(f.box(5)->hasFocus());
        typeDigits(QStringLiteral("6"));
        QTRY_VERIFY(f.auth.isLoading());
        QVERIFY(!continueButton->isEnabled());
        gate.open();
        QTRY_VERIFY(!f.auth.isLoading());
        QVERIFY(continueButton->isEnabled());
    }

    // Only "Could not reach the server…" brings the hint and its settings button.
    void connectivityHint()
    {
        Fixture f;
        f.server.stop();
        f.typeEmailAndSend(QStringLiteral("owner@shop.in"));
        QTRY_VERIFY(f.auth.errorMessage().has_value());
        QTRY_VERIFY(!f.auth.isLoading());
        auto *error = f.find<QLabel>("emailStepError");
        QVERIFY(error->text().startsWith(QStringLiteral("Could not reach the server: ")));
        QVERIFY(f.find<QWidget>("emailStepHint")->isVisible());
        QTest::mouseClick(f.find<QWidget>("emailStepHint")->findChild<QPushButton *>(QStringLiteral("openSettingsButton")),
                          Qt::LeftButton);
        QCOMPARE(f.system.settingsOpened, 1);
    }

    void backKeepsAddressAndClearsBoxes()
    {
        Fixture f;
        f.reachCodeStep();
        typeDigits(QStringLiteral("123"));
        QTest::mouseClick(f.find<QWidget>("backButton"), Qt::LeftButton);
        QCOMPARE(f.auth.status(), AuthStatus::Unauthenticated);
        QCOMPARE(f.find<QLineEdit>("emailField")->text(), QStringLiteral("owner@shop.in"));
        QCOMPARE(f.codeInBoxes(), QString());
        QCOMPARE(f.screen->resendCountdown(), 60); // the count-down keeps running
    }

    void wideAndNarrowLayouts()
    {
        Fixture wide(900);
        QVERIFY(wide.screen->isWideLayout());
        Fixture narrow(899);
        QVERIFY(!narrow.screen->isWideLayout());
        QVERIFY(wide.find<QLabel>("buildLabel")->text().startsWith(QStringLiteral("build ")));
    }

    // The e-mail road against the development back-end: the printed code signs in and the
    // tokens land in the credential store.
    void signsInAgainstDevelopmentBackend()
    {
        devbackend::DevBackend backend;
        std::mutex linesMutex;
        std::vector<std::string> lines;
        backend.setLogger([&](const std::string &line) {
            std::lock_guard lock(linesMutex);
            lines.push_back(line);
        });
        const int port = backend.start();
        QVERIFY(port > 0);

        InMemorySecureStore store;
        ManualClock clock;
        RecordingSystemActions system;
        const AppTheme theme = AppTheme::light();
        AuthController auth(AuthRepository(ApiClient(createResilientClient(), QStringLiteral("http://127.0.0.1:%1").arg(port))), store);
        runTask(auth.bootstrap());
        LoginScreen screen(auth, system, clock, theme);
        screen.resize(1000, 760);
        screen.show();

        QTest::keyClicks(screen.findChild<QLineEdit *>(QStringLiteral("emailField")), QStringLiteral("owner@demo.tessaly.in"));
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("sendCodeButton")), Qt::LeftButton);
        QTRY_COMPARE(auth.status(), AuthStatus::OtpSent);

        QString code;
        {
            std::lock_guard lock(linesMutex);
            const QRegularExpression re(QStringLiteral("One-time code for owner@demo.tessaly.in: (\\d{6})"));
            for (const auto &line : lines) {
                const auto m = re.match(QString::fromStdString(line));
                if (m.hasMatch())
                    code = m.captured(1);
            }
        }
        QCOMPARE(code.size(), 6);
        paste(screen.findChild<QLineEdit *>(QStringLiteral("codeBox0")), code);
        QTRY_COMPARE(auth.status(), AuthStatus::Authenticated);
        QTRY_VERIFY(!auth.isLoading());
        QCOMPARE(auth.user()->email, QStringLiteral("owner@demo.tessaly.in"));
        QCOMPARE(store.values.value(AuthController::accessTokenKey), *auth.accessToken());
        QCOMPARE(store.values.value(AuthController::refreshTokenKey), *auth.refreshToken());
    }
};

TESSALY_TEST_MAIN(LoginScreenTest)
#include "test_login_screen.moc"
