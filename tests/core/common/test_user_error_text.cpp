#include "core/api/api_exception.h"
#include "core/api/format_error.h"
#include "core/api/network_error.h"
#include "core/api/state_error.h"
#include "core/api/type_error.h"
#include "core/common/user_error_text.h"
#include "support/test_main.h"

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
};

TESSALY_GUILESS_TEST(UserErrorTextTest)
#include "test_user_error_text.moc"
