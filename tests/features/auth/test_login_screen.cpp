#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/app_text_field.h"
#include "ui/widgets/busy_button.h"
#include "dev_backend/dev_backend.h"
#include "features/auth/login_screen.h"
#include "features/auth/otp_code_input.h"
#include "support/accessibility_recorder.h"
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
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A login screen on the test server, shown in a window that has the keyboard focus.
struct LoginScreenFixture {
    TestServer server;
    InMemorySecureStore store;
    ManualClock clock;
    RecordingSystemActions system;
    AppTheme theme = AppTheme::light();
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), store};
    std::unique_ptr<LoginScreen> screen;

    explicit LoginScreenFixture(int width = 1000, int height = 760)
    {
        runTask(auth.bootstrap());
        screen = std::make_unique<LoginScreen>(auth, system, clock, theme, LoginScreen::BuildTexts{});
        screen->resize(width, height);
        screen->show();
        screen->activateWindow();
        (void)QTest::qWaitForWindowActive(screen.get());
    }

    QLineEdit *emailEdit() const { return find<AppTextField>("emailField")->lineEdit(); }

    template <typename T>
    T *find(const char *name) const
    {
        return screen->findChild<T *>(QString::fromLatin1(name));
    }

    QLineEdit *box(int i) const { return find<QLineEdit>(QStringLiteral("codeBox%1").arg(i).toLatin1().constData()); }

    void typeEmailAndSend(const QString &email)
    {
        QLineEdit *field = emailEdit();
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

// Enters a code into whichever box has the focus, as a person would: digits typed one by one,
// "<" a Backspace, or the whole text pasted when it starts with "paste:". Between keys the events
// of the last one are handled (a box that takes the focus selects its digit), as between a
// person's key presses.
void enterCode(const QString &keys)
{
    if (keys.startsWith(QStringLiteral("paste:"))) {
        paste(qobject_cast<QLineEdit *>(QApplication::focusWidget()), keys.mid(6));
        return;
    }
    for (const QChar c : keys) {
        if (c == QLatin1Char('<'))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        else
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QCoreApplication::processEvents();
    }
}

// What a screen reader says, a shown line's words as they are read (a no-break space that keeps
// a line's last words together is a space).
QStringList spokenWords(const AccessibilityRecorder &heard)
{
    QStringList lines = heard.spoken();
    for (QString &line : lines)
        line.replace(QChar::Nbsp, QLatin1Char(' '));
    return lines;
}

const QString sentToOwner = QStringLiteral("We've sent a 6-digit code to owner@shop.in. It expires in 5 minutes.");

} // namespace

// The darkest pixel of an area: the body of whatever is drawn there.
QColor darkestIn(const QImage &image, const QRect &area)
{
    QColor darkest(Qt::white);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).lightness() < darkest.lightness())
                darkest = image.pixelColor(x, y);
    return darkest;
}

bool isPrimary(const QColor &c)
{
    return qAbs(c.red() - 0x25) < 40 && qAbs(c.green() - 0x63) < 40 && qAbs(c.blue() - 0xEB) < 40;
}

class LoginScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The screen as the app shows it: in the installed theme, with its style and style sheet.
    void initTestCase() { AppTheme::light().apply(*qApp); }


    // The screen is built before it is put in the window; keys typed as soon as it shows
    // must still land in the e-mail field.
    void emailFieldHasFocusWhenShown()
    {
        TestServer server;
        InMemorySecureStore store;
        ManualClock clock;
        RecordingSystemActions system;
        const AppTheme theme = AppTheme::light();
        AuthController auth(AuthRepository(ApiClient(createResilientClient(), server.baseUrl())), store);
        runTask(auth.bootstrap());
        auto *screen = new LoginScreen(auth, system, clock, theme, LoginScreen::BuildTexts{});
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(screen);
        window.resize(1000, 760);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *field = screen->findChild<AppTextField *>(QStringLiteral("emailField"));
        QVERIFY(field->lineEdit()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("owner@shop.in"));
        QCOMPARE(field->text(), QStringLiteral("owner@shop.in"));
        QCOMPARE(field->lineEdit()->accessibleName(), QStringLiteral("Email address"));
    }

    // The code step is built when first needed: a screen made while a code is out (the gate
    // builds a new one) opens on it, says where the code went, and a typed code signs in.
    void screenMadeWhileACodeIsOutOpensOnTheCodeStep()
    {
        LoginScreenFixture f;
        f.reachCodeStep();
        LoginScreen again(f.auth, f.system, f.clock, f.theme, LoginScreen::BuildTexts{});
        again.resize(1000, 760);
        again.show();
        again.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        auto *sentTo = again.findChild<QLabel *>(QStringLiteral("sentToLabel"));
        QVERIFY(sentTo && sentTo->isVisible());
        QVERIFY(sentTo->text().contains(QStringLiteral("owner@shop.in")));
        auto *first = again.findChild<QLineEdit *>(QStringLiteral("codeBox0"));
        QVERIFY(first->hasFocus());
        QVERIFY(!again.findChild<AppTextField *>(QStringLiteral("emailField"))->isVisible());
        f.server.onJson("POST", "/auth/otp/verify", 200,
                        R"({"accessToken":"a","refreshToken":"r","user":{"id":"usr_1","email":"owner@shop.in"}})");
        typeDigits(QStringLiteral("123456"));
        QTRY_COMPARE(f.auth.status(), AuthStatus::Authenticated);
        QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"email":"owner@shop.in","code":"123456"})"));
        // The tokens are written after the status changes: the keyring double must not outlive them.
        QTRY_COMPARE(f.store.values.value(AuthController::refreshTokenKey), QStringLiteral("r"));
    }

    // A code that signs in leaves the screen as it is, on its way out: the e-mail step does not
    // come back and take the focus, which a screen reader would announce on a field no longer
    // there once the shell has replaced the screen.
    void signingInMovesNoFocusToTheEmailStep()
    {
        LoginScreenFixture f;
        f.reachCodeStep();
        QTRY_VERIFY(f.box(0)->hasFocus());
        f.server.onJson("POST", "/auth/otp/verify", 200,
                        R"({"accessToken":"a","refreshToken":"r","user":{"id":"usr_1","email":"owner@shop.in"}})");
        AccessibilityRecorder recorder;
        typeDigits(QStringLiteral("123456"));
        QTRY_COMPARE(f.auth.status(), AuthStatus::Authenticated);
        QTRY_COMPARE(f.store.values.value(AuthController::refreshTokenKey), QStringLiteral("r"));
        QVERIFY(!f.emailEdit()->hasFocus());
        QVERIFY(!f.emailEdit()->isVisible());
        for (const HeardEvent &event : recorder.focusMoves())
            QVERIFY2(event.object != f.emailEdit(), qPrintable(recorder.transcript()));
    }

    // The code step opens heard on its first digit alone (not on Back before it), then where the
    // code went; each digit typed moves the focus once, and the sixth stays where it is while the
    // code is checked; a refused code is heard going back to the first digit, then in its own
    // words. The same when Back and Send code bring the step round again.
    void codeStepIsHeardOnceAtEachKey_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("again");
        QTest::newRow("accepted") << true << false;
        QTest::newRow("refused") << false << false;
        QTest::newRow("accepted after Back") << true << true;
    }

    void codeStepIsHeardOnceAtEachKey()
    {
        QFETCH(bool, accepted);
        QFETCH(bool, again);
        LoginScreenFixture f;
        f.server.onJson("POST", "/auth/otp/request", 200, R"({"message":"sent"})");
        QLineEdit *field = f.emailEdit();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("owner@shop.in"));
        const auto sendByReturn = [&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(f.auth.status(), AuthStatus::OtpSent);
            QTRY_VERIFY(!f.auth.isLoading());
            QTRY_VERIFY(f.box(0)->hasFocus());
        };
        const QStringList firstDigit{QStringLiteral("Digit 1 of 6")};
        const QStringList opened{QStringLiteral("focus: Digit 1 of 6"), QStringLiteral("shown: ") + sentToOwner};
        AccessibilityRecorder heard;
        sendByReturn();
        QVERIFY2(heard.focusNames() == firstDigit, qPrintable(heard.transcript()));
        QVERIFY2(spokenWords(heard) == opened, qPrintable(heard.transcript()));
        if (again) {
            auto *back = f.find<QToolButton>("backButton");
            back->setFocus(Qt::TabFocusReason);
            QTest::keyClick(back, Qt::Key_Space);
            QTRY_VERIFY(field->hasFocus());
            heard.clear();
            sendByReturn();
            QVERIFY2(heard.focusNames() == firstDigit, qPrintable(heard.transcript()));
            QVERIFY2(spokenWords(heard) == opened, qPrintable(heard.transcript()));
        }

        if (accepted)
            f.server.onJson("POST", "/auth/otp/verify", 200,
                            R"({"accessToken":"a","refreshToken":"r","user":{"id":"usr_1","email":"owner@shop.in"}})");
        else
            f.server.onJson("POST", "/auth/otp/verify", 400, R"({"message":"Invalid or expired code"})");
        heard.clear();
        typeDigits(QStringLiteral("123456"));
        QVERIFY(f.box(5)->hasFocus());
        QTRY_VERIFY(accepted ? f.auth.status() == AuthStatus::Authenticated : f.auth.errorMessage().has_value());
        QTRY_VERIFY(!f.auth.isLoading());
        QStringList expected;
        for (int digit = 2; digit <= 6; ++digit)
            expected << QStringLiteral("Digit %1 of 6").arg(digit);
        if (!accepted) {
            expected << firstDigit;
            QVERIFY(f.box(0)->hasFocus());
            QVERIFY2(spokenWords(heard).endsWith(QStringLiteral("shown: Invalid or expired code")),
                     qPrintable(heard.transcript()));
        } else {
            QTRY_COMPARE(f.store.values.value(AuthController::refreshTokenKey), QStringLiteral("r"));
        }
        QVERIFY2(heard.focusNames() == expected, qPrintable(heard.transcript()));
        QVERIFY2(heard.suspects().isEmpty(), qPrintable(heard.transcript()));
    }

    // While the code is checked the boxes take no typing.
    void boxesRefuseTypingWhileTheCodeIsChecked()
    {
        LoginScreenFixture f;
        f.reachCodeStep();
        ServerGate reply;
        f.server.on("POST", "/auth/otp/verify", [&reply](const httplib::Request &, httplib::Response &res) {
            reply.wait();
            res.status = 400;
            res.set_content(R"({"message":"Invalid or expired code"})", "application/json");
        });
        typeDigits(QStringLiteral("123456"));
        QTRY_COMPARE(reply.waiting(), 1);
        QTest::keyClick(f.box(5), Qt::Key_Backspace);
        QTest::keyClicks(f.box(5), QStringLiteral("9"));
        QCOMPARE(f.codeInBoxes(), QStringLiteral("123456"));
        reply.open();
        QTRY_VERIFY(!f.auth.isLoading());
        QVERIFY(f.box(0)->hasFocus());
        QCOMPARE(f.codeInBoxes(), QString());
        QTest::keyClicks(f.box(0), QStringLiteral("7"));
        QCOMPARE(f.codeInBoxes(), QStringLiteral("7"));
    }

    // A check that failed without judging the code (a server fault) leaves the digits in the
    // boxes, drawn in the error colour like the outlines, in the focused box too.
    void failedCheckDrawsTheDigitsRed()
    {
        LoginScreenFixture f;
        f.reachCodeStep();
        f.server.onJson("POST", "/auth/otp/verify", 503, R"({"message":"Service unavailable"})");
        paste(f.box(0), QStringLiteral("888888")); // broad digits: many more pixels than the cursor
        QTRY_VERIFY(f.auth.errorMessage().has_value());
        QTRY_VERIFY(!f.auth.isLoading());
        // The focus comes back to the first box rather than being lost with the disabled boxes.
        QTRY_VERIFY(f.box(0)->hasFocus());
        QLineEdit *focused = f.box(2);
        focused->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(focused->hasSelectedText()); // a focused box selects its digit
        // A selection is drawn in the selection colours: look at the digits themselves.
        for (int i = 0; i < OtpCodeInput::length; ++i)
            f.box(i)->deselect();
        for (int i = 0; i < OtpCodeInput::length; ++i) {
            QLineEdit *box = f.box(i);
            const QImage image = box->grab().toImage();
            // Dark pixels inside the box: the digit's, and in the focused box the text cursor's.
            int red = 0;
            int other = 0;
            const QRect inner = box->rect().adjusted(8, 8, -8, -8);
            for (int y = inner.top(); y <= inner.bottom(); ++y) {
                for (int x = inner.left(); x <= inner.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.lightness() < 160)
                        (c.red() - c.blue() > 100 ? red : other) += 1;
                }
            }
            QVERIFY2(red > 2 * other, qPrintable(QStringLiteral("box %1: %2 red, %3 other").arg(i).arg(red).arg(other)));
            const QColor outline = image.pixelColor(0, box->height() / 2);
            QVERIFY2(outline.red() - outline.blue() > 100,
                     qPrintable(QStringLiteral("box %1 outline %2").arg(i).arg(outline.name())));
        }
    }

    // While the browser sign-in runs, the Google button shows its white spinner alone on
    // the provider's blue: the white square of the logo goes while busy.
    void googleSpinnerShowsWhileBusy()
    {
        LoginScreenFixture f;
        auto *google = f.find<BusyButton>("googleButton");
        QVERIFY(!google->icon().isNull());
        std::atomic<bool> release{false};
        f.server.on("POST", "/auth/otp/request", [&](const httplib::Request &, httplib::Response &res) {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            res.status = 200;
            res.set_content(R"({"message":"sent"})", "application/json");
        });
        f.typeEmailAndSend(QStringLiteral("owner@shop.in"));
        QTRY_VERIFY(f.auth.isLoading());
        QVERIFY(google->isBusy());
        const QImage image = google->grab().toImage();
        const QRect middle(google->width() / 2 - 14, google->height() / 2 - 14, 28, 28);
        int white = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                white += image.pixelColor(x, y).lightness() > 200 ? 1 : 0;
        // An arc of the spinner, not a filled white square.
        QVERIFY2(white > 0 && white < middle.width() * middle.height() / 3, qPrintable(QString::number(white)));
        release = true;
        QTRY_VERIFY(!f.auth.isLoading());
        QVERIFY(!google->icon().isNull());
    }

    // What a newcomer sees at both window sizes: the label floated over a typed address,
    // the shadow under "Send code" and, after Tab, the ring round it. With
    // TESSALY_SCREENSHOT_DIR set, the screen is also saved there as a PNG.
    void emailStepAtBothSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("420x800") << QSize(420, 800);
    }
    void emailStepAtBothSizes()
    {
        QFETCH(QSize, size);
        LoginScreenFixture f(size.width(), size.height());
        QCOMPARE(f.screen->isWideLayout(), size.width() >= LoginScreen::wideBreakpoint);
        auto *field = f.find<AppTextField>("emailField");
        QTest::keyClicks(f.emailEdit(), QStringLiteral("owner@demo.tessaly.in"));
        auto *send = f.find<QPushButton>("sendCodeButton");
        for (int i = 0; i < 10 && !send->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(send->hasFocus());

        const QRect button(send->mapTo(f.screen.get(), QPoint(0, 0)), send->size());
        const QRect box = field->outlineRect().translated(field->mapTo(f.screen.get(), QPoint(0, 0)));
        const auto labelFloated = [&](const QImage &image) {
            // On the outline, in the muted colour now the field has lost the focus.
            const QColor label = darkestIn(image, QRect(box.left() + 10, box.top() - 6, 60, 10));
            return label.lightness() < 200 && label.blue() - label.red() < 50;
        };
        QImage image;
        QTRY_VERIFY((image = f.screen->grab().toImage(),
                     isPrimary(image.pixelColor(button.center().x(), button.top() - 3)) && labelFloated(image)));
        const QString dir = qEnvironmentVariable("TESSALY_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            QVERIFY(image.save(QDir(dir).filePath(QStringLiteral("login-%1x%2.png").arg(size.width()).arg(size.height()))));
        // The ring shows below the button too, over its shadow.
        QVERIFY(isPrimary(image.pixelColor(button.center().x(), button.bottom() + 3)));
        const QColor shadow = image.pixelColor(button.center().x(), button.bottom() + 5);
        QVERIFY2(shadow.blue() > shadow.red() + 4 && shadow.lightness() < 250, qPrintable(shadow.name()));
        // The brand mark above the heading is read and shown.
        const QList<QLabel *> labels = f.screen->findChildren<QLabel *>();
        QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](const QLabel *label) {
            const QPixmap picture = label->pixmap();
            return label->isVisible() && !picture.isNull() && picture.deviceIndependentSize() == QSizeF(40, 40);
        }));
    }

    // The sentence under the heading never ends with one word alone on its last line.
    void sentToLineKeepsItsLastWordsTogether()
    {
        LoginScreenFixture f(420, 800);
        f.reachCodeStep();
        auto *sentTo = f.find<QLabel>("sentToLabel");
        for (const int width : {220, 260, 300, 340, 380, 420}) {
            QTextLayout layout(sentTo->text(), sentTo->font());
            layout.beginLayout();
            QString last;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                last = sentTo->text().mid(line.textStart(), line.textLength()).trimmed();
            }
            layout.endLayout();
            QVERIFY2(last.contains(QLatin1Char(' ')) || last.contains(QChar::Nbsp),
                     qPrintable(QStringLiteral("%1: \"%2\"").arg(width).arg(last)));
        }
    }

    // Tab onto the back arrow draws a ring of the primary colour round it; using the mouse
    // takes the ring away.
    void backArrowShowsKeyboardFocusRing()
    {
        LoginScreenFixture f;
        f.reachCodeStep();
        auto *back = f.find<QToolButton>("backButton");
        for (int i = 0; i < 30 && !back->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(back->hasFocus());
        const QRect arrow(back->mapTo(f.screen.get(), QPoint(0, 0)), back->size());
        const auto ringPixels = [&] {
            const QImage image = f.screen->grab().toImage();
            return QList<QColor>{image.pixelColor(arrow.left() - 3, arrow.center().y()),
                                 image.pixelColor(arrow.center().x(), arrow.top() - 3),
                                 image.pixelColor(arrow.right() + 3, arrow.center().y()),
                                 image.pixelColor(arrow.center().x(), arrow.bottom() + 3)};
        };
        QTRY_VERIFY(isPrimary(ringPixels().at(0)));
        for (const QColor &c : ringPixels())
            QVERIFY2(isPrimary(c), qPrintable(c.name()));

        QTest::mousePress(back, Qt::LeftButton);
        QTest::mouseRelease(back, Qt::LeftButton, {}, QPoint(-40, -40)); // released off the arrow: no click
        QCOMPARE(f.auth.status(), AuthStatus::OtpSent);
        QTRY_VERIFY(!isPrimary(ringPixels().at(0)));
        for (const QColor &c : ringPixels())
            QVERIFY2(!isPrimary(c), qPrintable(c.name()));
    }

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
        LoginScreenFixture f;
        f.server.onJson("POST", "/auth/otp/request", 200, "{}");
        f.typeEmailAndSend(typed);
        auto *field = f.find<AppTextField>("emailField");
        if (problem.isEmpty()) {
            QTRY_COMPARE(f.server.requestCount(), 1);
            QCOMPARE(f.server.lastRequest().body, sentBody);
            QVERIFY(!field->hasError());
        } else {
            QCOMPARE(field->errorText(), problem);
            // Nothing went out: a valid address sent next is the first request the server sees.
            f.typeEmailAndSend(QStringLiteral("owner@shop.in"));
            QTRY_COMPARE(f.server.requestCount(), 1);
            QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"email":"owner@shop.in"})"));
        }
    }

    // Enter pressed again in the e-mail field while the code request runs sends nothing more:
    // one request, one code.
    void repeatedSubmitSendsOneRequest()
    {
        LoginScreenFixture f;
        ServerGate reply;
        f.server.on("POST", "/auth/otp/request", [&reply](const httplib::Request &, httplib::Response &res) {
            reply.wait();
            res.set_content(R"({"message":"sent"})", "application/json");
        });
        QLineEdit *field = f.find<QLineEdit>("emailField");
        QTest::keyClicks(field, QStringLiteral("owner@shop.in"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(reply.waiting(), 1);
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
        QVERIFY(!f.find<QPushButton>("sendCodeButton")->isEnabled());
        reply.open();
        QTRY_COMPARE(f.auth.status(), AuthStatus::OtpSent);
        QTRY_VERIFY(!f.auth.isLoading());
        QCOMPARE(f.server.requestCount(), 1);
    }

    // Right after sending, the code step counts 60 s down, then offers a new code; after an
    // error the same count-down runs on "Resend code".
    void resendCountdown()
    {
        LoginScreenFixture f;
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
        QCOMPARE(f.codeInBoxes(), QString()); // a refused code is cleared, the boxes drawn in red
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
        LoginScreenFixture f;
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
        LoginScreenFixture f;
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
        LoginScreenFixture f;
        f.reachCodeStep();
        auto *continueButton = f.find<QPushButton>("continueButton");
        QVERIFY(!continueButton->isEnabled());
        typeDigits(QStringLiteral("12345"));
        QVERIFY(!continueButton->isEnabled());
        // The sixth digit submits at once; while the request runs Continue stays disabled.
        ServerGate gate;
        f.server.on("POST", "/auth/otp/verify", [&](const httplib::Request &, httplib::Response &res) {
            gate.wait();
            res.status = 503;
            res.set_content(R"({"message":"Service unavailable"})", "application/json");
        });
        QVERIFY(f.box(5)->hasFocus());
        typeDigits(QStringLiteral("6"));
        QTRY_VERIFY(f.auth.isLoading());
        QVERIFY(!continueButton->isEnabled());
        gate.open();
        QTRY_VERIFY(!f.auth.isLoading());
        // A code the back-end did not judge stays, and Continue sends it again.
        QVERIFY(continueButton->isEnabled());
        QTest::mouseClick(continueButton, Qt::LeftButton);
        QTRY_COMPARE(f.server.requestCount(), 3);
        QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"email":"owner@shop.in","code":"123456"})"));
    }

    // A check that failed waits for six new digits: a refused code is cleared and heard, and the
    // next goes out once six digits are in again, typed, pasted or after a slip undone, never at
    // each key with the rest of the refused one; after too many wrong codes nothing goes out; a
    // server fault keeps the digits, and one digit typed over them sends nothing.
    void aFailedCheckWaitsForSixNewDigits_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("keptDigits"); // what the boxes hold after the failure
        QTest::addColumn<QString>("keys");       // entered next: see enterCode()
        QTest::addColumn<QString>("sentNext");   // the code sent next, if any

        const QString wrong = QStringLiteral("Invalid or expired code");
        const QString tooMany = QStringLiteral("Too many wrong codes. Request a new code.");
        const QString unavailable = QStringLiteral("Service unavailable");
        QTest::newRow("wrong code, typed again") << 400 << wrong << "" << "654321" << "654321";
        QTest::newRow("wrong code, pasted again") << 400 << wrong << "" << "paste:654321" << "654321";
        QTest::newRow("wrong code, a slip undone") << 400 << wrong << "" << "7<654321" << "654321";
        QTest::newRow("wrong code, five digits") << 400 << wrong << "" << "65432" << "";
        QTest::newRow("too many wrong codes") << 429 << tooMany << "" << "654321" << "";
        QTest::newRow("server fault, one digit over the code") << 503 << unavailable << "123456" << "6" << "";
        QTest::newRow("server fault, typed again") << 503 << unavailable << "123456" << "654321" << "654321";
    }
    void aFailedCheckWaitsForSixNewDigits()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, keptDigits);
        QFETCH(QString, keys);
        QFETCH(QString, sentNext);
        LoginScreenFixture f;
        f.reachCodeStep();
        f.server.on("POST", "/auth/otp/verify", [&](const httplib::Request &, httplib::Response &res) {
            res.status = status;
            res.set_content(QJsonDocument(QJsonObject{{QStringLiteral("message"), message}}).toJson().toStdString(),
                            "application/json");
        });
        const auto codesSent = [&f] {
            QStringList codes;
            for (const auto &request : f.server.requests()) {
                if (request.path == QStringLiteral("/auth/otp/verify"))
                    codes << QJsonDocument::fromJson(request.body).object().value(QStringLiteral("code")).toString();
            }
            return codes;
        };
        AccessibilityRecorder heard;
        typeDigits(QStringLiteral("123456"));
        QTRY_VERIFY(f.auth.errorMessage().has_value());
        QTRY_VERIFY(!f.auth.isLoading());
        QCOMPARE(f.codeInBoxes(), keptDigits);
        QVERIFY(f.box(0)->hasFocus());
        // Heard going back to the first box, then the failure in its own words, as an alert.
        const QStringList spoken = spokenWords(heard);
        QVERIFY2(spoken.endsWith(QStringLiteral("shown: ") + message), qPrintable(heard.transcript()));
        QCOMPARE(spoken.at(spoken.size() - 2), QStringLiteral("focus: Digit 1 of 6"));
        const QList<HeardEvent> shown = heard.events(QAccessible::ObjectShow);
        QVERIFY(std::any_of(shown.cbegin(), shown.cend(), [&message](const HeardEvent &event) {
            return event.role == QAccessible::AlertMessage && QString(event.name).replace(QChar::Nbsp, QLatin1Char(' ')) == message;
        }));

        // The first box selects the digit it keeps, so that the one typed replaces it.
        QTRY_COMPARE(f.box(0)->selectedText(), keptDigits.left(1));
        enterCode(keys);
        if (sentNext.isEmpty()) {
            // A code goes out as the key that completes it is handled: none did.
            QVERIFY(!f.auth.isLoading());
            QCOMPARE(codesSent(), QStringList{QStringLiteral("123456")});
        } else {
            QTRY_COMPARE(codesSent(), (QStringList{QStringLiteral("123456"), sentNext}));
            QTRY_VERIFY(!f.auth.isLoading());
        }
        QVERIFY2(heard.suspects().isEmpty(), qPrintable(heard.transcript()));
    }

    // After too many wrong codes the boxes take nothing and Continue stays off until a new code
    // is sent; the new one is heard as sent, the focus waits on the first box, and six digits
    // typed then go out once.
    void tooManyWrongCodesWaitForANewCode()
    {
        LoginScreenFixture f;
        f.reachCodeStep();
        f.server.onJson("POST", "/auth/otp/verify", 429, R"({"message":"Too many wrong codes. Request a new code."})");
        typeDigits(QStringLiteral("123456"));
        QTRY_VERIFY(f.auth.errorMessage().has_value());
        QTRY_VERIFY(!f.auth.isLoading());
        QVERIFY(f.box(0)->hasFocus());
        typeDigits(QStringLiteral("654321"));
        QCOMPARE(f.codeInBoxes(), QString());
        auto *continueButton = f.find<QPushButton>("continueButton");
        QVERIFY(!continueButton->isEnabled());

        f.clock.advance(LoginScreen::resendCooldownSeconds * 1000);
        auto *resend = f.find<QPushButton>("resendCodeButton");
        QVERIFY(resend->isVisible() && resend->isEnabled());
        resend->setFocus(Qt::TabFocusReason);
        AccessibilityRecorder heard;
        QTest::keyClick(resend, Qt::Key_Space);
        QTRY_VERIFY(!f.auth.isLoading());
        QCOMPARE(f.server.lastRequest().path, QStringLiteral("/auth/otp/request"));
        QVERIFY(f.box(0)->hasFocus());
        QCOMPARE(spokenWords(heard), (QStringList{QStringLiteral("focus: Digit 1 of 6"), QStringLiteral("shown: ") + sentToOwner}));

        f.server.onJson("POST", "/auth/otp/verify", 200,
                        R"({"accessToken":"a","refreshToken":"r","user":{"id":"usr_1","email":"owner@shop.in"}})");
        const int before = f.server.requestCount();
        typeDigits(QStringLiteral("654321"));
        QTRY_COMPARE(f.auth.status(), AuthStatus::Authenticated);
        QCOMPARE(f.server.requestCount(), before + 1);
        QCOMPARE(f.server.lastRequest().body, QByteArray(R"({"email":"owner@shop.in","code":"654321"})"));
        QTRY_COMPARE(f.store.values.value(AuthController::refreshTokenKey), QStringLiteral("r"));
    }

    // Only "Could not reach the server…" brings the hint and its settings button.
    void connectivityHint()
    {
        LoginScreenFixture f;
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
        LoginScreenFixture f;
        f.reachCodeStep();
        typeDigits(QStringLiteral("123"));
        QTest::mouseClick(f.find<QWidget>("backButton"), Qt::LeftButton);
        QCOMPARE(f.auth.status(), AuthStatus::Unauthenticated);
        QCOMPARE(f.find<AppTextField>("emailField")->text(), QStringLiteral("owner@shop.in"));
        QCOMPARE(f.codeInBoxes(), QString());
        QCOMPARE(f.screen->resendCountdown(), 60); // the count-down keeps running
    }

    void wideAndNarrowLayouts()
    {
        LoginScreenFixture wide(900);
        QVERIFY(wide.screen->isWideLayout());
        LoginScreenFixture narrow(899);
        QVERIFY(!narrow.screen->isWideLayout());
        QVERIFY(wide.find<QLabel>("buildLabel")->text().startsWith(QStringLiteral("build ")));
    }

    // The e-mail road against the development back-end, with a slip: a wrong code typed digit by
    // digit is refused once and heard, then the printed code typed the same way signs in, with no
    // request in between, and the tokens land in the credential store.
    void wrongThenRightCodeSignsInAgainstTheBackEnd()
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
        LoginScreen screen(auth, system, clock, theme, LoginScreen::BuildTexts{});
        screen.resize(1000, 760);
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));

        QTest::keyClicks(screen.findChild<AppTextField *>(QStringLiteral("emailField"))->lineEdit(),
                         QStringLiteral("owner@demo.tessaly.in"));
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
        const auto answered = [&](const std::string &start) {
            std::lock_guard lock(linesMutex);
            return int(std::count_if(lines.begin(), lines.end(),
                                     [&](const std::string &line) { return line.starts_with(start); }));
        };
        auto *first = screen.findChild<QLineEdit *>(QStringLiteral("codeBox0"));
        QTRY_VERIFY(first->hasFocus());
        AccessibilityRecorder heard;
        typeDigits(code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000"));
        QTRY_COMPARE(answered("POST /auth/otp/verify -> 400"), 1);
        QTRY_VERIFY(!auth.isLoading());
        QTRY_VERIFY(first->hasFocus());
        QVERIFY2(spokenWords(heard).endsWith(QStringLiteral("shown: Invalid or expired code")), qPrintable(heard.transcript()));
        typeDigits(code);
        QTRY_COMPARE(auth.status(), AuthStatus::Authenticated);
        QTRY_VERIFY(!auth.isLoading());
        QCOMPARE(answered("POST /auth/otp/verify -> "), 2);
        QCOMPARE(answered("POST /auth/otp/verify -> 200"), 1);
        QCOMPARE(auth.user()->email, QStringLiteral("owner@demo.tessaly.in"));
        QCOMPARE(store.values.value(AuthController::accessTokenKey), *auth.accessToken());
        QCOMPARE(store.values.value(AuthController::refreshTokenKey), *auth.refreshToken());
    }
};

TESSALY_TEST(LoginScreenTest)
#include "test_login_screen.moc"
