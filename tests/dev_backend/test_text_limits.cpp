/*
 * Sends JSON bodies with overlong, invisible or script-specific text to the write routes of a test
 * backend and checks which ones are refused and which are accepted. QTest pairs a test with the
 * function of the same name ending in _data: that one fills a table of method, path and body, and
 * the test runs once per row. A body is dumped to bytes for the table, then parsed again and sent
 * to a backend built for that row. For refusals, a summary of the store is taken before and after
 * the request, and the two must be equal.
 */
#include "owner_backend.h"
#include "support/test_main.h"

#include <QTest>

#include <functional>
#include <tuple>
#include <vector>

using devbackend::Json;

namespace {

// 1 << 20 is 1,048,576 letters, far above the limits of 200 and 1000 characters tested below. A
// row with it passes only if a body of that size still reaches the check of its field and gets
// that field's message.
const std::string megabyte(1 << 20, 'A');
// The length is passed because a string built from the literal alone would end at the NUL and hold
// just "Sharma". 6 letters, the NUL and the 7 characters of " Stores" make 14.
const std::string nul("Sharma\0 Stores", 14);
// A right-to-left override shows "moc.live@renwo" as "owner@evil.com".
const std::string reversed = "\u202Emoc.live@renwo";
// U+2067 opens an isolate and U+2069 closes it. The pair is balanced, so its refusal shows that
// closing the isolate does not make it acceptable.
const std::string isolate = "Kirana \u2067Store\u2069";
// The mark stands at the end and has no width, so on screen this looks the same as plain "Kirana".
const std::string mark = "Kirana\u200F";

// QTest can hold a QByteArray in a column without registering a type, which a Json column would
// need. JSON writes a NUL inside a string as an escape, so it survives the way through the table.
QByteArray bytesOf(const Json &body)
{
    return QByteArray::fromStdString(body.dump());
}

// What a refused text must leave alone: the store's profile, units, taxes, members, presets,
// parties, products, categories and challans.
std::string textHoldings(OwnerBackend &b)
{
    // The store lock is taken before the accounts lock; keep that order. Both last until the
    // function returns, so the summary is read under them and neither is held while a request is
    // sent.
    const std::unique_lock storeLock = b.backend->lockStore("org_1");
    const std::unique_lock accounts = b.backend->lockAccounts();
    devbackend::DemoStore &store = b.backend->store();
    const auto &catalog = store.catalogs["org_1"];
    // The organization goes in with its full JSON, since the PATCH rows edit it in place and a
    // count would not show that. The other parts go in as counts, which change when a POST adds an
    // entry.
    return store.organizations["org_1"].record.dump() + "|" + std::to_string(catalog.units.size()) + "|"
           + std::to_string(catalog.taxGroups.size()) + "|" + std::to_string(catalog.taxRules.size()) + "|"
           + std::to_string(store.memberships.size()) + "|" + std::to_string(store.rolePresets["org_1"].size()) + "|"
           + std::to_string(store.customerBooks["org_1"].customers.size()) + "|"
           + std::to_string(store.supplierBooks["org_1"].suppliers.size()) + "|" + std::to_string(catalog.products.size())
           + "|" + std::to_string(catalog.categories.size()) + "|"
           + std::to_string(store.challanBooks["org_1"].challans.size());
}

// Whatever is not PATCH is sent as POST, so a row with a third method needs a branch here first.
// The bytes are parsed again because patch and post are given a Json.
httplib::Result send(OwnerBackend &b, const QString &method, const QString &path, const QByteArray &body)
{
    const Json json = Json::parse(body.toStdString());
    return method == QLatin1String("PATCH") ? b.patch(path.toStdString(), json) : b.post(path.toStdString(), json);
}

} // namespace

class TextLimitsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The values of a row are matched to the columns by position, and the test fetches them by
    // column name, so a change to a column must be made in both functions and in the rows.
    void refusedTexts_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const QString hidden = QStringLiteral(" can't contain control characters or invisible characters.");
        QTest::newRow("shop name of a megabyte") << "PATCH" << "/organizations/me" << bytesOf({{"name", megabyte}})
                                                 << "Shop name can be at most 200 characters.";
        QTest::newRow("shop name with NUL") << "PATCH" << "/organizations/me" << bytesOf({{"name", nul}})
                                            << "Shop name" + hidden;
        QTest::newRow("address with a right-to-left override")
            << "PATCH" << "/organizations/me" << bytesOf({{"name", "Kirana"}, {"address", reversed}}) << "Address" + hidden;
        // 1001 is one more than the address may have, so this row pins the exact limit, which the
        // rows of a megabyte do not.
        QTest::newRow("address of 1001 characters") << "PATCH" << "/organizations/me"
                                                    << bytesOf({{"name", "Kirana"}, {"address", std::string(1001, 'a')}})
                                                    << "Address can be at most 1000 characters.";
        QTest::newRow("phone of a megabyte") << "PATCH" << "/organizations/me"
                                             << bytesOf({{"name", "Kirana"}, {"phone", megabyte}})
                                             << "Phone can be at most 200 characters.";
        QTest::newRow("new store with a right-to-left mark")
            << "POST" << "/organizations" << bytesOf({{"name", mark}}) << "Shop name" + hidden;
        QTest::newRow("member named in reverse")
            << "POST" << "/team/invite" << bytesOf({{"email", "new@demo.tessaly.in"}, {"name", reversed}, {"role", "STORE_MANAGER"}})
            << "Name" + hidden;
        QTest::newRow("member's name of a megabyte")
            << "POST" << "/team/invite" << bytesOf({{"email", "new@demo.tessaly.in"}, {"name", megabyte}, {"role", "STORE_MANAGER"}})
            << "Name can be at most 200 characters.";
        // For an e-mail address, length and hidden characters have no messages of their own: this
        // row and the next expect the one for an invalid address.
        QTest::newRow("address of a megabyte")
            << "POST" << "/team/invite" << bytesOf({{"email", megabyte + "@demo.tessaly.in"}, {"role", "STORE_MANAGER"}})
            << "Enter a valid e-mail address.";
        QTest::newRow("address in reverse")
            << "POST" << "/team/invite" << bytesOf({{"email", reversed}, {"role", "STORE_MANAGER"}})
            << "Enter a valid e-mail address.";
        QTest::newRow("preset with an isolate")
            << "POST" << "/team/role-presets" << bytesOf({{"name", isolate}, {"permissions", {{"billing", "VIEW"}}}})
            << "Preset name" + hidden;
        QTest::newRow("tax group of a megabyte") << "POST" << "/tax-groups" << bytesOf({{"name", megabyte}})
                                                 << "Tax group name can be at most 200 characters.";
        QTest::newRow("tax rule named with NUL")
            << "POST" << "/tax-rules"
            << bytesOf({{"scope", "STORE_DEFAULT"}, {"name", nul}, {"cgstPercent", 9}, {"sgstPercent", 9}, {"igstPercent", 0}})
            << "Rule name" + hidden;
        QTest::newRow("unit with NUL") << "POST" << "/units" << bytesOf({{"name", std::string("kg\0", 3)}})
                                       << "Unit name" + hidden;
        QTest::newRow("unit of a megabyte") << "POST" << "/units" << bytesOf({{"name", megabyte}})
                                            << "Unit name can be at most 200 characters.";
        QTest::newRow("customer of a megabyte") << "POST" << "/customers" << bytesOf({{"name", megabyte}})
                                                << "Customer name can be at most 200 characters.";
        QTest::newRow("supplier named in reverse") << "POST" << "/suppliers" << bytesOf({{"name", reversed}})
                                                   << "Supplier name" + hidden;
        QTest::newRow("customer's address of a megabyte")
            << "POST" << "/customers" << bytesOf({{"name", "Asha"}, {"address", megabyte}})
            << "Address can be at most 1000 characters.";
        QTest::newRow("product with NUL")
            << "POST" << "/products" << bytesOf({{"name", nul}, {"purchasePrice", 10}, {"sellingPrice", 12}})
            << "Product name" + hidden;
        QTest::newRow("product code of a megabyte")
            << "POST" << "/products" << bytesOf({{"name", "Tea"}, {"sku", megabyte}, {"purchasePrice", 10}, {"sellingPrice", 12}})
            << "SKU can be at most 200 characters.";
        QTest::newRow("category of a megabyte") << "POST" << "/categories" << bytesOf({{"name", megabyte}})
                                                << "Category name can be at most 200 characters.";
        // Json::array says outright that items is a list, here of one object, rather than leaving
        // that to how nested braces are read.
        QTest::newRow("challan notes of a megabyte")
            << "POST" << "/delivery-challans"
            << bytesOf({{"items", Json::array({{{"productId", "prd_1"}, {"quantity", 1}}})}, {"notes", megabyte}})
            << "Notes can be at most 1000 characters.";

        // A character that shows as nothing makes "Amit Gaikwad" and "Amit\u200bGaikwad" two names that
        // look alike: refused in every field a person types, as control characters are.
        const std::vector<std::pair<const char *, std::string>> characters{
            {"U+0085", "\u0085"}, {"U+200B", "\u200B"}, {"U+FEFF", "\uFEFF"}};
        // A product is sent with prices beside its name. The body is built in one place for the
        // field table below and for the later row with a joiner between Latin letters.
        const auto product = [](const std::string &name) {
            return Json{{"name", name}, {"purchasePrice", 10}, {"sellingPrice", 12}};
        };
        // Each entry gives a route, the label that opens its message and a function that puts the
        // text into a body. std::function lets lambdas of different types share the vector. The
        // last entry keeps a plain name, so the message must come from the address.
        const std::vector<std::tuple<const char *, const char *, const char *, std::function<Json(const std::string &)>>> fields{
            {"PATCH", "/organizations/me", "Shop name", [](const std::string &t) { return Json{{"name", t}}; }},
            {"POST", "/customers", "Customer name", [](const std::string &t) { return Json{{"name", t}}; }},
            {"POST", "/suppliers", "Supplier name", [](const std::string &t) { return Json{{"name", t}}; }},
            {"POST", "/products", "Product name", product},
            {"POST", "/categories", "Category name", [](const std::string &t) { return Json{{"name", t}}; }},
            {"POST", "/units", "Unit name", [](const std::string &t) { return Json{{"name", t}}; }},
            {"POST", "/customers", "Address", [](const std::string &t) { return Json{{"name", "Asha"}, {"address", t}}; }},
        };
        // 7 fields with 3 characters each give 21 rows. For /units and U+200B the name sent is
        // "Amit", the character, then "Gaikwad", and the expected message is "Unit name" followed
        // by the shared ending.
        for (const auto &[method, path, label, body] : fields) {
            for (const auto &[code, character] : characters) {
                QTest::addRow("%s %s with %s", method, path, code)
                    << method << path << bytesOf(body("Amit" + character + "Gaikwad")) << label + hidden;
            }
        }
        QTest::newRow("soft hyphen") << "POST" << "/customers" << bytesOf({{"name", "Amit\u00ADGaikwad"}})
                                     << "Customer name" + hidden;
        QTest::newRow("word joiner") << "POST" << "/units" << bytesOf({{"name", "k\u2060g"}}) << "Unit name" + hidden;
        QTest::newRow("line separator") << "POST" << "/customers" << bytesOf({{"name", "Asha"}, {"address", "MG Road\u2028Pune"}})
                                        << "Address" + hidden;
        QTest::newRow("Hangul filler") << "POST" << "/suppliers" << bytesOf({{"name", "Deccan\u3164"}})
                                       << "Supplier name" + hidden;
        QTest::newRow("tag character") << "POST" << "/categories" << bytesOf({{"name", "Tea\U000E0041"}})
                                       << "Category name" + hidden;
        // U+200D is refused here but accepted between emoji and in the Bengali row further down,
        // so the verdict depends on the neighbouring characters and not on the code point alone.
        QTest::newRow("joiner between Latin letters") << "POST" << "/products" << bytesOf(product("Amit\u200DGaikwad"))
                                                      << "Product name" + hidden;
        // With nothing before it, a non-joiner has no letter to shape. The accepted rows have it
        // between two Devanagari or Arabic characters.
        QTest::newRow("non-joiner at the start") << "POST" << "/customers" << bytesOf({{"name", "\u200CAsha"}})
                                                 << "Customer name" + hidden;
        // The same U+FE0F is accepted after the heart U+2764, so what counts is the character it
        // follows.
        QTest::newRow("variation selector after a Latin letter")
            << "POST" << "/customers" << bytesOf({{"name", "Asha\uFE0F"}}) << "Customer name" + hidden;
    }

    // Every write route refuses what no person types, saying which field, and keeps nothing of it.
    void refusedTexts()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        OwnerBackend b;
        // Must be read before the request goes out: it is what the last check compares with.
        const std::string before = textHoldings(b);
        const auto res = send(b, method, path, body);
        // A result without a response is false, and reading its status would then go through a
        // null pointer. QVERIFY leaves the test in that case.
        QVERIFY(res);
        QCOMPARE(res->status, 422);
        QCOMPARE(QString::fromStdString(replyMessage(res)), message);
        QVERIFY(textHoldings(b) == before);
    }

    // There is no message column here, as only the status is checked.
    void acceptedTexts_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // The limit counts characters, not bytes: 200 Devanagari letters are 600 bytes.
        std::string haldi;
        // A loop, because the string constructor with a count repeats a single byte and this
        // letter takes three in UTF-8.
        for (int i = 0; i < 200; ++i)
            haldi += "ह";
        QTest::newRow("shop name of 200 Devanagari letters") << "PATCH" << "/organizations/me" << bytesOf({{"name", haldi}});
        // Carriage return, line feed and tab are control characters too, yet an address may hold
        // them. U+0085 in the same kind of field is refused above.
        QTest::newRow("address on three lines")
            << "PATCH" << "/organizations/me" << bytesOf({{"name", "Kirana"}, {"address", "12 MG Road\r\nPune\n\t411001"}});
        QTest::newRow("unit in Devanagari") << "POST" << "/units" << bytesOf({{"name", "किलो"}});
        QTest::newRow("customer of 200 Devanagari letters") << "POST" << "/customers" << bytesOf({{"name", haldi}});
        // The joiner is in the literal itself, between the virama and the next letter, and cannot
        // be seen. An editor that strips invisible characters would change what this row tests.
        QTest::newRow("member with a joined name")
            << "POST" << "/team/invite"
            << bytesOf({{"email", "new@demo.tessaly.in"}, {"name", "क्‍ष Traders"}, {"role", "STORE_MANAGER"}});
        // The joiners shape Indic and Urdu words, and emoji; a variation selector shows an emoji.
        QTest::newRow("Devanagari with a non-joiner") << "POST" << "/customers" << bytesOf({{"name", "क्\u200Cष"}});
        // Here the joiner comes before the virama, while the non-joiner in the row above comes
        // after it. A check that accepted joiners only after a virama would fail this row.
        QTest::newRow("Bengali ya-phala") << "POST" << "/customers" << bytesOf({{"name", "র\u200D্যাব"}});
        QTest::newRow("Urdu with a non-joiner") << "POST" << "/suppliers" << bytesOf({{"name", "خان\u200Cصاحب"}});
        QTest::newRow("emoji presentation") << "POST" << "/categories" << bytesOf({{"name", "Sweets \u2764\uFE0F"}});
        // Man, woman and girl are linked by two joiners into one family picture, so a joiner must
        // be accepted between emoji more than once in a text.
        QTest::newRow("emoji sequence")
            << "POST" << "/units" << bytesOf({{"name", "Family pack \U0001F468\u200D\U0001F469\u200D\U0001F467"}});
    }

    void acceptedTexts()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        OwnerBackend b;
        const auto res = send(b, method, path, body);
        QVERIFY(res);
        // Either success code will do, so one test serves both methods. On failure the reply body
        // is printed, which shows why the text was refused.
        QVERIFY2(res->status == 200 || res->status == 201, res->body.c_str());
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included here, after the class it
// refers to.
TESSALY_GUILESS_TEST(TextLimitsTest)
#include "test_text_limits.moc"
