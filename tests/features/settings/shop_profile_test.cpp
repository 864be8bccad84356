/*
 * Drives the settings page through its widgets and checks what leaves it over HTTP: the JSON of
 * the profile, design and numbering saves, and the multipart logo upload. A test or table row
 * builds its own SettingsFixture, which brings the page, a test server and a fake file dialog, so
 * nothing carries over between rows. The usual order is to stage the server's reply, type or
 * click, wait for the request or the snack bar, and then compare. Requests are asynchronous, hence
 * the QTRY macros around whatever depends on a reply.
 */
#include "shop_profile_test.h"

#include "features/settings/invoice_theme_card.h"
#include "features/settings/logo_preview.h"
#include "settings_fixture.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>

namespace {

// What the user types before a card's save: field name and text.
using ProfileEdits = QList<QPair<QString, QString>>;

// Encodes a real PNG in memory, so the preview can decode it and report its size; no check looks
// at the colour.
QByteArray pngOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(0x05, 0x96, 0x69));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to infer it from; QBuffer writes
    // straight into bytes.
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Makes the list known to Qt's meta-type system, through which addColumn and QFETCH pass it. The
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(ProfileEdits)

// The exact bytes each card sends: the profile its fields (trimmed, emptied ones left out), the
// design and numbering cards the store's record whatever the profile card holds unsaved.
void ShopProfileTest::bodiesSent_data()
{
    // Edits are applied in list order. The name "gls" is no text field but a click on the switch,
    // and its text is not read.
    QTest::addColumn<ProfileEdits>("edits");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QByteArray>("body");
    const ProfileEdits none;
    // Bodies are compared as bytes, not as parsed JSON, so the order of the keys counts as well.
    QTest::newRow("profile as filled")
        << none << "profile"
        << QByteArray(R"({"name":"Asha's Shop","address":"12 MG Road","phone":"9876543210","email":"a@shop.in",)"
                      R"("gstin":"27ABCDE1234F1Z0","glsEnabled":false})");
    // Three blanks trim to nothing, so the phone key disappears altogether. The GSTIN is
    // upper-cased besides being trimmed.
    QTest::newRow("profile, phone emptied, blanks trimmed")
        << ProfileEdits{{"phoneField", "   "}, {"addressField", "  14 MG Road \t"}, {"gstinField", " 27abcde1234f1z0 "}}
        << "profile"
        << QByteArray(R"({"name":"Asha's Shop","address":"14 MG Road","email":"a@shop.in","gstin":"27ABCDE1234F1Z0",)"
                      R"("glsEnabled":false})");
    // The name is the exception among emptied fields: it is sent as "" instead of being left out.
    QTest::newRow("profile, blank name, GLS on")
        << ProfileEdits{{"shopNameField", "  "}, {"gls", "on"}} << "profile"
        << QByteArray(R"({"name":"","address":"12 MG Road","phone":"9876543210","email":"a@shop.in",)"
                      R"("gstin":"27ABCDE1234F1Z0","glsEnabled":true})");
    // Neither the typed address nor the emptied phone may leak into this body: it still carries
    // "12 MG Road" and the stored number.
    QTest::newRow("design after an unsaved address")
        << ProfileEdits{{"addressField", "Somewhere else"}, {"phoneField", ""}} << "design"
        << QByteArray(R"({"name":"Asha's Shop","address":"12 MG Road","phone":"9876543210","email":"a@shop.in",)"
                      R"("gstin":"27ABCDE1234F1Z0","glsEnabled":false,"invoiceTheme":"tealWave"})");
    // "SHOP/ " goes out as "SHOP/" and " 300 " as the bare number 300. The stored design goes
    // along unchanged.
    QTest::newRow("numbering, prefix trimmed, number an integer")
        << ProfileEdits{{"addressField", "Somewhere else"}, {"prefixField", "SHOP/ "}, {"nextNumberField", " 300 "}}
        << "numbering"
        << QByteArray(R"({"name":"Asha's Shop","address":"12 MG Road","phone":"9876543210","email":"a@shop.in",)"
                      R"("gstin":"27ABCDE1234F1Z0","glsEnabled":false,"invoiceTheme":"modernBlue",)"
                      R"("invoicePrefix":"SHOP/","nextInvoiceSequence":300})");
}

// Types the row's edits, presses the button of the row's card, and expects one PATCH and that
// card's own snack bar.
void ShopProfileTest::bodiesSent()
{
    QFETCH(ProfileEdits, edits);
    QFETCH(QString, card);
    QFETCH(QByteArray, body);
    SettingsFixture f;
    for (const auto &[name, text] : edits) {
        if (name == QLatin1String("gls"))
            f.find<QCheckBox>("glsSwitch")->click();
        else
            f.type(name, text);
    }
    QString snack;
    if (card == QLatin1String("profile")) {
        f.button("saveProfileButton")->click();
        snack = QStringLiteral("Shop profile saved.");
    } else if (card == QLatin1String("design")) {
        // The eighth card in child order has to be the tealWave design that the row's body and the
        // snack text name.
        f.screen->findChildren<InvoiceThemeCard *>().at(7)->click();
        f.button("saveThemeButton")->click();
        snack = QStringLiteral("Invoices will now use the Teal Wave design.");
    } else {
        f.button("saveNumberingButton")->click();
        snack = QStringLiteral("Invoice numbering updated.");
    }
    // The request is recorded before its reply has been handled, so the body and the snack bar are
    // awaited separately.
    QTRY_COMPARE(f.patchBodies().size(), 1);
    QCOMPARE(f.patchBodies().first(), body);
    QTRY_COMPARE(f.snack(), snack);
}

// A GSTIN that is not one stops under its field, saying what is wrong, and nothing is sent.
void ShopProfileTest::gstinIsCheckedBeforeSaving()
{
    SettingsFixture f;
    // The length of 15 is right, but characters 3 to 12 read AAPF10939F: a digit stands where the
    // fifth letter belongs.
    f.type("gstinField", QStringLiteral("27AAPF10939F1ZO"));
    f.button("saveProfileButton")->click();
    // The check runs inside the click, so its error can be read without waiting.
    QCOMPARE(f.field("gstinField")->errorText(),
             QStringLiteral("GSTIN characters 3 to 12 must be a PAN: five letters, four digits and a letter."));
    QVERIFY(f.patchBodies().isEmpty());
    f.type("gstinField", QStringLiteral("29AAPFU0939F1ZR"));
    f.button("saveProfileButton")->click();
    QTRY_COMPARE(f.patchBodies().size(), 1);
    QVERIFY(f.patchBodies().first().contains(R"("gstin":"29AAPFU0939F1ZR")"));
    // An accepted value must also clear the error left by the refused one.
    QCOMPARE(f.field("gstinField")->errorText(), QString());
}

// A logo upload replaces the store record; the profile's unsaved edits stay in their fields.
void ShopProfileTest::logoUploadKeepsEditsAndShowsTheLogo()
{
    SettingsFixture f;
    // Unequal sides let the size check at the end catch a swapped width and height.
    const QByteArray png = pngOfSize(120, 60);
    const QByteArray logoUrl = f.server.baseUrl().toUtf8() + "/logo.png";
    // The handler is kept and called later, when the preview fetches the logo, so it holds its own
    // copy of the image.
    f.server.on("GET", "/logo.png", [png](const httplib::Request &, httplib::Response &res) {
        res.set_content(png.toStdString(), "image/png");
    });
    // Cutting the record's closing brace lets logoUrl be appended: {...} becomes
    // {...,"logoUrl":"..."}. The fixture's constant stays as it was, since this is a copy.
    QByteArray stored = SettingsFixture::ashaStore;
    stored.chop(1);
    f.server.onJson("POST", "/organizations/logo", 200, stored + R"(,"logoUrl":")" + logoUrl + "\"}");
    auto *preview = f.find<LogoPreview>("logoPreview");
    QCOMPARE(preview->state(), LogoPreview::State::Placeholder);
    QCOMPARE(f.button("uploadLogoButton")->text(), QStringLiteral("Upload logo"));

    f.type("addressField", QStringLiteral("Edited, not saved"));
    // The upper-case suffix must still yield image/png, while the file name goes out exactly as
    // chosen.
    f.session->doubles.fileDialogs.fileToOpen = OpenedFile{QStringLiteral("Shop Logo.PNG"), png};
    f.button("uploadLogoButton")->click();
    QTRY_COMPARE(f.snack(), QStringLiteral("Logo uploaded."));
    QCOMPARE(f.session->doubles.fileDialogs.openRequests.last(),
             QStringList({"png", "jpg", "jpeg", "webp"}));
    // The upload is the first request of all; the GET for the logo can follow only after its
    // reply, so front() is the one to inspect.
    const RecordedRequest upload = f.server.requests().front();
    QCOMPARE(upload.path, QStringLiteral("/organizations/logo"));
    QCOMPARE(upload.parts.size(), 1);
    QCOMPARE(upload.parts.first().name, QStringLiteral("file"));
    QCOMPARE(upload.parts.first().fileName, QStringLiteral("Shop Logo.PNG"));
    QCOMPARE(upload.parts.first().contentType, QByteArray("image/png"));
    QCOMPARE(upload.parts.first().content, png);

    QCOMPARE(f.button("uploadLogoButton")->text(), QStringLiteral("Change logo"));
    QCOMPARE(f.field("addressField")->text(), QStringLiteral("Edited, not saved"));
    // The picture arrives by a second request, so it is awaited, unlike the button's new text,
    // which is in place once the snack bar shows.
    QTRY_COMPARE(preview->state(), LogoPreview::State::Shown);
    QCOMPARE(preview->image().size(), QSize(120, 60));
}

// Each way an upload can fail says so in a snack bar and leaves the profile card's own error line
// alone; a file too large or unreadable sends nothing.
void ShopProfileTest::logoRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readFailure");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("snack");
    const QByteArray small = pngOfSize(8, 8);
    // That is 2,621,440 bytes against a limit of 2,097,152. The content is no image at all, as the
    // size alone has to stop it.
    QTest::newRow("2.5 MB") << QByteArray(2 * 1024 * 1024 + 512 * 1024, 'x') << QString() << false
                            << "Choose an image of 2MB or less.";
    // The bytes are a good PNG, so the read failure is the sole reason for refusing.
    QTest::newRow("unreadable") << small << "Permission denied" << false << "Could not read the selected image.";
    QTest::newRow("refused by the back-end") << small << QString() << true << "The logo must be a PNG, JPEG or WebP image";
}

// Runs one upload per row, and whatever the outcome expects the button to be ready for another
// try.
void ShopProfileTest::logoRefusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readFailure);
    QFETCH(bool, sent);
    QFETCH(QString, snack);
    SettingsFixture f;
    // Staged for every row, though only the row with sent set reaches it.
    f.server.onJson("POST", "/organizations/logo", 422, R"({"message":"The logo must be a PNG, JPEG or WebP image"})");
    FakeFileDialogs &files = f.session->doubles.fileDialogs;
    files.fileToOpen = OpenedFile{QStringLiteral("logo.png"), bytes};
    files.openFailure = readFailure;
    f.button("uploadLogoButton")->click();
    QTRY_COMPARE(f.snack(), snack);
    // The limit is handed to the file dialog, so an oversized file can be turned down at reading.
    QCOMPARE(files.openLimits.last(), std::optional<qint64>(2 * 1024 * 1024));
    // Counts requests of every kind, so after a refusal there is no fetch of a logo either.
    QCOMPARE(f.server.requestCount(), sent ? 1 : 0);
    QVERIFY(!f.find<QLabel>("profileError")->isVisibleTo(f.screen));
    QCOMPARE(f.button("uploadLogoButton")->text(), QStringLiteral("Upload logo"));
    QVERIFY(f.button("uploadLogoButton")->isEnabled());
}

TESSALY_TEST(ShopProfileTest)
