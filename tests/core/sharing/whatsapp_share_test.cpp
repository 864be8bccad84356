/*
 * Checks the steps that lead to a WhatsApp chat: cleaning a phone number, wording the invoice
 * message, building the link and handing it to an opener. The first two are table-driven, with a
 * _data slot supplying rows to the test of the same name. The link test compares exact encoded
 * text, and the launch test uses a recording opener, so nothing is really opened.
 */
#include "whatsapp_share_test.h"

#include "core/whatsapp/whatsapp_share.h"
#include "support/recording_link_opener.h"
#include "support/test_main.h"

#include <QTest>

void WhatsAppShareTest::savedPhonesBecomeInternationalNumbers_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("number");
    // The phones the demo shop's customers carry, as shops really type them.
    QTest::newRow("ten digits with a blank") << "98765 43210" << "919876543210";
    // Eleven digits with a leading 0: the 0 is dropped, and the ten that remain get 91 in front.
    QTest::newRow("trunk 0 and ten digits") << "09876543210" << "919876543210";
    // Twelve digits that already begin with 91 are kept; adding the prefix by habit would give
    // 9191...
    QTest::newRow("+91 and ten digits: no second prefix") << "+91 98765 43210" << "919876543210";
    // An empty result is how a caller learns that there is no number to write to.
    QTest::newRow("no digits at all") << "N/A" << "";
    // The count decides before the leading 0 does: these are ten digits already, so dropping the 0
    // would leave a nine-digit number.
    QTest::newRow("ten digits starting with 0 still get 91") << "0202553123" << "910202553123";
    // Eleven digits without a leading 0 fit neither local form, so just the punctuation goes.
    QTest::newRow("a foreign number stays as typed") << "+1 (415) 555-0100" << "14155550100";
}

void WhatsAppShareTest::savedPhonesBecomeInternationalNumbers()
{
    QFETCH(QString, saved);
    QFETCH(QString, number);
    QCOMPARE(resolveSavedWhatsAppNumber(saved), number);
}

void WhatsAppShareTest::typedNumbersTakeTheChosenCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("number");
    QTest::newRow("blank in the middle") << "+91" << "98765 43210" << "919876543210";
    // A trunk 0 typed out of habit would make a number WhatsApp does not know.
    QTest::newRow("leading trunk zero") << "+91" << "098765 43210" << "919876543210";
    // Signs and separators are stripped from both parts: 971 followed by 501234567.
    QTest::newRow("other code") << "+971" << "50-123 4567" << "971501234567";
}

void WhatsAppShareTest::typedNumbersTakeTheChosenCode()
{
    QFETCH(QString, code);
    QFETCH(QString, typed);
    QFETCH(QString, number);
    QCOMPARE(buildWhatsAppNumberWithCode(code, typed), number);
}

void WhatsAppShareTest::messageGreetsAndStatesTheTotal_data()
{
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("message");
    // The fixed middle of the message, ending at the currency sign so that each row adds its own
    // total with two decimals and no digit grouping.
    const QString rest = QStringLiteral(", thank you for your purchase! Here is your invoice INV-12 for a total of ₹");
    QTest::newRow("trimmed name") << std::optional<QString>("Metro Traders ") << 1180.0
                                  << "Hi Metro Traders" + rest + "1180.00. Thank you for shopping with us!";
    // A name of blanks alone is treated like a missing one, and 5.5 is padded to 5.50.
    QTest::newRow("blank name") << std::optional<QString>("   ") << 5.5
                                << "Hi there" + rest + "5.50. Thank you for shopping with us!";
    // An absent name and a zero total still give a full message; 0 is stated as 0.00, not left
    // out.
    QTest::newRow("walk-in, total 0") << std::optional<QString>() << 0.0
                                      << "Hi there" + rest + "0.00. Thank you for shopping with us!";
}

void WhatsAppShareTest::messageGreetsAndStatesTheTotal()
{
    QFETCH(std::optional<QString>, name);
    QFETCH(double, total);
    QFETCH(QString, message);
    QCOMPARE(buildInvoiceWhatsAppMessage(name, QStringLiteral("INV-12"), total), message);
}

// "&" or a line break must not end the text value or start another query key.
void WhatsAppShareTest::linkCarriesTheWholeMessageAsOneValue()
{
    const QUrl link = buildWhatsAppUri(QStringLiteral("Total ₹5 & more\nbye (ok)"), QStringLiteral("919876543210"),
                                       QStringLiteral("https://wa.example"));
    // The rupee sign becomes its three UTF-8 bytes, & becomes %26 and the line break %0A, while
    // parentheses may stay as they are in a query.
    QCOMPARE(link.toString(QUrl::FullyEncoded),
             "https://wa.example/919876543210?text=Total%20%E2%82%B95%20%26%20more%0Abye%20(ok)");
    QCOMPARE(link.query(QUrl::FullyDecoded), "text=Total ₹5 & more\nbye (ok)");
    // With no third argument the link goes to WhatsApp's public short-link host.
    QCOMPARE(buildWhatsAppUri(QStringLiteral("Hi"), QStringLiteral("91")).toString(), "https://wa.me/91?text=Hi");
}

void WhatsAppShareTest::launchAsksForAnExternalApplication()
{
    RecordingLinkOpener links;
    const QUrl link(QStringLiteral("https://wa.me/919876543210?text=Hi"));
    QVERIFY(launchWhatsApp(links, link));
    QCOMPARE(links.opened.size(), 1);
    QCOMPARE(links.opened[0].url, link);
    QVERIFY(links.opened[0].mode == LinkOpener::Mode::ExternalApplication);
    // The opener now refuses, and launchWhatsApp must pass that refusal on so that the caller can
    // react.
    links.accept = false;
    QVERIFY(!launchWhatsApp(links, link));
}

TESSALY_GUILESS_TEST(WhatsAppShareTest)
