#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/api/format_error.h"
#include "core/api/network_error.h"
#include "core/api/state_error.h"
#include "core/api/type_error.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/common/log_redaction.h"
#include "core/common/user_error_text.h"
#include "platform/logging/log_file.h"
#include "support/refusing_port.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/test_server.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <stdexcept>

using Thrower = std::function<void()>;
Q_DECLARE_METATYPE(Thrower)

namespace {

std::exception_ptr caught(const Thrower &thrower)
{
    if (!thrower)
        return nullptr;
    try {
        thrower();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// The app's log file in a folder of the test's own, taking the core's failures while it lives.
struct LoggedRun {
    QTemporaryDir dir;
    LogFile log{dir.filePath(QStringLiteral("tessaly.log"))};

    LoggedRun()
    {
        log.install();
        QLoggingCategory::setFilterRules(QStringLiteral("tessaly.core.*.warning=true"));
    }
    ~LoggedRun() { QLoggingCategory::setFilterRules(QString::fromLatin1(TestMain::logRules)); }

    QStringList lines(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList lines() const { return lines(log.path()); }
};

} // namespace

class UserErrorTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // Only the back-end's own reply may put its words on screen; a reply of the wrong shape,
    // a lost connection or a fault of ours reads as the generic (or the operation's) sentence.
    void texts_data()
    {
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("withOwnSentence");
        QTest::addColumn<QString>("detail");
        const QString generic = QStringLiteral("Something went wrong. Please try again.");
        const QString own = QStringLiteral("Could not generate the PDF.");
        QTest::newRow("reply with a message")
            << Thrower([] { throw ApiException(QStringLiteral("Email already invited"), 422); })
            << "Email already invited" << "Email already invited" << "Email already invited";
        QTest::newRow("reply without a message")
            << Thrower([] { throw ApiException(ApiException::genericMessage(), 500); }) << generic << generic << generic;
        QTest::newRow("no reply")
            << Thrower([] { throw NetworkError(QStringLiteral("Connection refused"), QNetworkReply::ConnectionRefusedError); })
            << generic << own << "Connection refused";
        QTest::newRow("reply not JSON")
            << Thrower([] { throw FormatError(QStringLiteral("Not JSON")); }) << generic << own << "Not JSON";
        QTest::newRow("reply of the wrong shape")
            << Thrower([] { throw TypeError(QStringLiteral("Expected text for \"id\"")); }) << generic << own
            << "Expected text for \"id\"";
        QTest::newRow("signed out")
            << Thrower([] { throw StateError(QStringLiteral("Not signed in")); }) << generic << own << "Not signed in";
        QTest::newRow("standard exception")
            << Thrower([] { throw std::runtime_error("disk full"); }) << generic << own << "disk full";
        QTest::newRow("not an exception") << Thrower([] { throw 42; }) << generic << own << generic;
        QTest::newRow("no error at all") << Thrower() << generic << own << generic;
    }

    void texts()
    {
        QFETCH(Thrower, thrower);
        QFETCH(QString, text);
        QFETCH(QString, withOwnSentence);
        QFETCH(QString, detail);
        const std::exception_ptr error = caught(thrower);
        QCOMPARE(userErrorText(error), text);
        QCOMPARE(userErrorText(error, QStringLiteral("Could not generate the PDF.")), withOwnSentence);
        QCOMPARE(errorDetailText(error), detail);
    }

    // A failure a person is told of leaves one line in the log file: the time, the request with
    // its query's keys but not their values, the reply's status (or that none came), the
    // failure's own words and what was shown. Never the token, nor what names a person.
    void failureLeavesOneLogLine_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("logged");
        QTest::newRow("refused by the back-end")
            << true << "GET /search?q=…&page=… → 401: No session for [e-mail], call [number]";
        QTest::newRow("no reply")
            << false
            << "GET /search?q=…&page=… → no reply: Connection refused (shown: Something went wrong. Please try again.)";
    }
    void failureLeavesOneLogLine()
    {
        QFETCH(bool, answered);
        QFETCH(QString, logged);
        LoggedRun run;
        TestServer server;
        server.onJson("GET", "/search", 401, R"({"message":"No session for asha.rao@shop.in, call 98765 43210"})");
        const RefusingPort refusing;
        const QString base = answered ? server.baseUrl() : QStringLiteral("http://127.0.0.1:%1").arg(refusing.port());
        const ApiClient api(createResilientClient(), base);
        const QString token = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.c2VjcmV0LXNlc3Npb24.c2lnbmF0dXJlLWhlcmU");
        const auto outcome = runTask(api.get(QStringLiteral("/search?q=Asha+Rao&page=2"), token));
        QVERIFY(outcome.failed());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^GET /search")));
        userErrorText(outcome.error);
        const QStringList lines = run.lines();
        QCOMPARE(lines.size(), 1);
        const QString line = lines.first();
        QVERIFY2(line.endsWith(QStringLiteral(" warning tessaly.core.failures: ") + logged), qPrintable(line));
        QVERIFY(QDateTime::fromString(line.section(QLatin1Char(' '), 0, 0), Qt::ISODateWithMs).isValid());
        for (const QString &secret : {token.left(20), QStringLiteral("Asha"), QStringLiteral("asha"),
                                      QStringLiteral("98765")})
            QVERIFY2(!line.contains(secret), qPrintable(line));
        sharedNetworkAccessManager().clearConnectionCache();
    }

    // What the log masks in any text it is given, and what it leaves.
    void logMasksWhatCouldNameAPerson_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("address with a query") << "Error transferring https://api.shop.in/search?q=Asha%20Rao - closed"
                                              << "Error transferring https://api.shop.in/search?… - closed";
        QTest::newRow("e-mail") << "No account for asha@shop.in." << "No account for [e-mail].";
        QTest::newRow("phone") << "Call +91 98765 43210 now" << "Call [number] now";
        QTest::newRow("sign-in code") << "Code 493817 is wrong" << "Code [number] is wrong";
        QTest::newRow("GSTIN and PAN") << "GSTIN 27ABCDE1234F1Z5, PAN ABCDE1234F" << "GSTIN [tax id], PAN [tax id]";
        QTest::newRow("bearer token") << "Authorization: Bearer r1-secret" << "Authorization: Bearer [token]";
        QTest::newRow("left as it is") << "Line 1 (Tata Salt 1kg): only 12 left on 2026-12-16, bill_1234567"
                                       << "Line 1 (Tata Salt 1kg): only 12 left on 2026-12-16, bill_1234567";

        // Secrets a server message may carry: keys, tokens and hashes, whatever their alphabet.
        QTest::newRow("48 hexadecimal digits")
            << "Refresh token 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822c is not valid"
            << "Refresh token [token] is not valid";
        QTest::newRow("hexadecimal in capitals") << "Key=5E884898DA28047151D0E56F8DC62927 refused"
                                                 << "Key=[token] refused";
        QTest::newRow("hexadecimal after a prefix") << "tok_3a7bd3e2360a3d29eea436fcfb7e44c735d117c4"
                                                    << "tok_[token]";
        QTest::newRow("hexadecimal in a path") << "GET /customers/64f1a2b3c4d5e6f7a8b9c0d1/ledger → 404: gone"
                                               << "GET /customers/[token]/ledger → 404: gone";
        QTest::newRow("UUID") << "Idempotency key 123e4567-e89b-12d3-a456-426614174000 was used"
                              << "Idempotency key [token] was used";
        QTest::newRow("base64 with padding") << "secret: c2VjcmV0LXNlc3Npb24tdG9rZW4rK3/Zm9v== (expired)"
                                             << "secret: [token] (expired)";
        QTest::newRow("base64url") << "code_verifier dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk mismatch"
                                   << "code_verifier [token] mismatch";
        QTest::newRow("base64url in quotes") << R"(refresh "Zx8_Lq2-Vt9pWm4Rk7YbNc3Hd6Jf0Ga1" revoked)"
                                             << R"(refresh "[token]" revoked)";
        QTest::newRow("base64url after a key") << "bad refresh_token=Zx8_Lq2-Vt9pWm4Rk7YbNc3Hd6Jf0Ga1"
                                               << "bad refresh_token=[token]";
        QTest::newRow("JWT") << "token eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1c3JfMSJ9.c2lnbmF0dXJlLWhlcmU expired"
                             << "token [token] expired";
        QTest::newRow("unsigned JWT") << "token eyJhbGciOiJub25lIn0.eyJzdWIiOiIxIn0. refused"
                                      << "token [token] refused";
        QTest::newRow("phone with a country code") << "Call +91-9876543210" << "Call +91-[number]";

        // What must stay readable: document numbers, amounts, dates, routes and words.
        QTest::newRow("invoice number and amount") << "INV-000259 saved for ₹1,23,456.00 on 2026-12-16"
                                                   << "INV-000259 saved for ₹1,23,456.00 on 2026-12-16";
        QTest::newRow("invoice number with a year") << "SGS/25-26/000123 exists; QT-56 converted"
                                                    << "SGS/25-26/000123 exists; QT-56 converted";
        QTest::newRow("amount without grouping") << "Cannot exceed 123456.50 on bill_12" << "Cannot exceed 123456.50 on bill_12";
        QTest::newRow("moment") << "Dated 2026-12-16T10:30:00.000Z" << "Dated 2026-12-16T10:30:00.000Z";
        QTest::newRow("route") << "POST /party-payments/in/pp_1234/allocations → 422: Amount exceeds the due"
                               << "POST /party-payments/in/pp_1234/allocations → 422: Amount exceeds the due";
        QTest::newRow("long words") << "InvoiceNumberAlreadyUsed: Internationalisation"
                                    << "InvoiceNumberAlreadyUsed: Internationalisation";
        QTest::newRow("GSTIN as before") << "GSTIN 27AAPFU0939F1ZV is already a customer's"
                                         << "GSTIN [tax id] is already a customer's";
    }
    void logMasksWhatCouldNameAPerson()
    {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QCOMPARE(redactedForLog(text), logged);
    }

    // The log stays small: past its size it starts afresh, keeping the one before beside it.
    void logFileStartsAfreshPastItsSize()
    {
        LoggedRun run;
        const QString text(200, QLatin1Char('x'));
        const int lineCount = int(LogFile::maxBytes / 200) + 10;
        for (int i = 0; i < lineCount; ++i)
            run.log.append(QtWarningMsg, QStringLiteral("tessaly.core.failures"), QString::number(i) + text);
        QCOMPARE(run.log.previousPath(), run.dir.filePath(QStringLiteral("tessaly.1.log")));
        const QStringList previous = run.lines(run.log.previousPath());
        const QStringList current = run.lines();
        QVERIFY(QFileInfo(run.log.previousPath()).size() <= LogFile::maxBytes);
        QVERIFY(QFileInfo(run.log.path()).size() <= LogFile::maxBytes);
        QCOMPARE(previous.size() + current.size(), lineCount);
        QVERIFY(current.last().contains(QString::number(lineCount - 1) + text));
        QCOMPARE(QDir(run.dir.path()).entryList(QDir::Files).size(), 2);
    }
};

TESSALY_GUILESS_TEST(UserErrorTextTest)
#include "test_user_error_text.moc"
