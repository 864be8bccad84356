#include "dev_backend/server/route_table.h"
#include "dev_backend/store_data/store_snapshot.h"
#include "owner_backend.h"
#include "support/test_main.h"

#include <QTest>

#include <memory>
#include <optional>
#include <vector>

using devbackend::Json;
using devbackend::TextKind;

namespace {

// The routes' bodies as the store keeps them, with the team and the users: what a refused text
// must leave as it was.
std::string storeDump(OwnerBackend &b)
{
    const std::unique_lock storeLock = b.backend->lockStore("org_1");
    const std::unique_lock accounts = b.backend->lockAccounts();
    devbackend::DemoStore &store = b.backend->store();
    devbackend::StoreSnapshot books;
    books.organization = store.organizations["org_1"].record;
    books.catalog = store.catalogs["org_1"];
    books.customers = store.customerBooks["org_1"];
    books.suppliers = store.supplierBooks["org_1"];
    books.payments = store.paymentBooks["org_1"];
    books.accounts = store.accountBooks["org_1"];
    books.expenses = store.expenseBooks["org_1"];
    books.bills = store.billBooks["org_1"];
    books.purchases = store.purchaseBooks["org_1"];
    books.purchaseOrders = store.purchaseOrderBooks["org_1"];
    books.challans = store.challanBooks["org_1"];
    books.purchaseReturns = store.purchaseReturnBooks["org_1"];
    books.returns = store.returnBooks["org_1"];
    return books.toJson().dump() + "|" + std::to_string(store.organizations.ids().size()) + "|"
           + std::to_string(store.memberships.size()) + "|" + std::to_string(store.rolePresets["org_1"].size()) + "|"
           + std::to_string(store.users.size()) + "|" + std::to_string(store.oneTimeCodes.size());
}

// A path the pattern matches: an id for each part, the first word of a choice.
std::string pathOf(const std::string &pattern)
{
    std::string path;
    for (std::size_t at = 0; at < pattern.size();) {
        if (pattern[at] != '(') {
            path += pattern[at++];
            continue;
        }
        const std::size_t close = pattern.find(')', at);
        const std::string group = pattern.substr(at + 1, close - at - 1);
        path += group.find('|') != std::string::npos ? group.substr(0, group.find('|')) : "x1";
        at = close + 1;
    }
    return path;
}

// The routes that take a body: every POST and PATCH, in the order registered.
std::vector<devbackend::RouteTable::Entry> writeRoutes(const OwnerBackend &b)
{
    std::vector<devbackend::RouteTable::Entry> writes;
    for (const devbackend::RouteTable::Entry &route : b.backend->routes()) {
        if (route.method == "POST" || route.method == "PATCH")
            writes.push_back(route);
    }
    return writes;
}

httplib::Result send(OwnerBackend &b, const devbackend::RouteTable::Entry &route, const Json &body)
{
    return route.method == "PATCH" ? b.patch(pathOf(route.pattern), body) : b.post(pathOf(route.pattern), body);
}

std::string where(const devbackend::RouteTable::Entry &route, const std::string &member)
{
    return route.method + " " + route.pattern + " " + member;
}

// What the route table says of a text its kind does not take ("" when it takes it).
std::string refusalFor(TextKind kind, const std::string &label, bool hidden, bool lineBreak)
{
    if (kind == TextKind::Email)
        return hidden || lineBreak ? "Enter a valid e-mail address." : "";
    if (hidden)
        return label + " can't contain control characters or invisible characters.";
    if (lineBreak && kind != TextKind::Note)
        return label + " can't contain tabs or line breaks.";
    return {};
}

// A text of the member's kind holding character after its first few characters.
std::string holding(TextKind kind, const std::string &character)
{
    switch (kind) {
    case TextKind::Email:
        return "amit" + character + "@demo.tessaly.in";
    case TextKind::Phone:
        return "98220" + character + "12345";
    case TextKind::Ifsc:
        return "HDFC0" + character + "001234";
    default:
        return "Amit" + character + "Gaikwad";
    }
}

// What a route says of a text its kind's shape does not take, and a text of that kind it takes;
// nothing for a kind with no shape beyond its characters.
struct Misshapen {
    std::string text;
    std::string refusal;
    std::string wellShaped;
};
std::optional<Misshapen> misshapenFor(const devbackend::TextFields::Field &field)
{
    switch (field.kind) {
    case TextKind::Name:
        return Misshapen{"\u00A0\u00A0\u00A0", field.label + " must contain a letter or a digit.", "मीना ट्रेडर्स"};
    case TextKind::Phone:
        return Misshapen{"call after 6pm",
                         field.label + " must have 6 to 15 digits, with nothing else but a + before them and spaces, "
                                       "hyphens or brackets.",
                         "+91 (98220) 12-345"};
    case TextKind::Ifsc:
        return Misshapen{"HDFC001234", field.label + " must be four letters, a 0 and six letters or digits, as in HDFC0001234.",
                         "hdfc0001234"};
    default:
        return std::nullopt;
    }
}

// Whether reply is the table's refusal expected, or, with none expected, no refusal of the
// label's text (the route may refuse the body for what else it lacks).
bool answers(const httplib::Result &reply, const std::string &expected, const devbackend::TextFields::Field &field)
{
    if (!reply)
        return false;
    const std::string message = replyMessage(reply);
    if (!expected.empty())
        return reply->status == 422 && message == expected;
    if (field.kind == TextKind::Email)
        return message != "Enter a valid e-mail address.";
    const std::string &label = field.label;
    for (const std::string &refusal :
         {label + " can be at most 200 characters.", label + " can be at most 1000 characters.",
          label + " can't contain control characters or invisible characters.", label + " can't contain tabs or line breaks."}) {
        if (message == refusal)
            return false;
    }
    return true;
}

} // namespace

class TextFieldsTest : public QObject {
    Q_OBJECT

    // One back-end for every character tried on every route: a refused text changes nothing, so
    // each character finds the store as the first one did.
    std::unique_ptr<OwnerBackend> m_backend;
    std::string m_untouched;

private Q_SLOTS:
    void initTestCase()
    {
        m_backend = std::make_unique<OwnerBackend>(devbackend::DemoStore::withDemoData(), devbackend::DevControlRoute::Open);
        m_untouched = storeDump(*m_backend);
    }

    void cleanupTestCase() { m_backend.reset(); }

    // Every text member every write route declares, and one it does not, refuses each character
    // that hides itself or turns a text around, and a one-line text a tab or a line break too,
    // naming the field, before the route runs: nothing of it is kept. Generated from the routes'
    // own declarations, so a field added to a route is tried here as it is declared.
    void everyFieldRefusesHiddenCharacters_data()
    {
        QTest::addColumn<QByteArray>("character");
        QTest::addColumn<bool>("lineBreak");
        const std::vector<std::pair<const char *, std::string>> lineBreaks{
            {"tab", "\t"}, {"line feed", "\n"}, {"carriage return", "\r"}};
        for (const auto &[name, character] : lineBreaks)
            QTest::newRow(name) << QByteArray::fromStdString(character) << true;
        const std::vector<std::pair<const char *, std::string>> hidden{
            {"NUL", std::string(1, '\0')},
            {"escape", "\x1B"},
            {"DEL", "\x7F"},
            {"next line U+0085", "\u0085"},
            {"soft hyphen U+00AD", "\u00AD"},
            {"grapheme joiner U+034F", "\u034F"},
            {"Arabic letter mark U+061C", "\u061C"},
            {"Hangul filler U+115F", "\u115F"},
            {"zero-width space U+200B", "\u200B"},
            {"non-joiner after a Latin letter U+200C", "\u200C"},
            {"joiner after a Latin letter U+200D", "\u200D"},
            {"left-to-right mark U+200E", "\u200E"},
            {"right-to-left mark U+200F", "\u200F"},
            {"line separator U+2028", "\u2028"},
            {"paragraph separator U+2029", "\u2029"},
            {"left-to-right embedding U+202A", "\u202A"},
            {"right-to-left override U+202E", "\u202E"},
            {"word joiner U+2060", "\u2060"},
            {"left-to-right isolate U+2066", "\u2066"},
            {"Hangul filler U+3164", "\u3164"},
            {"byte order mark U+FEFF", "\uFEFF"},
            {"variation selector after a Latin letter U+FE0F", "\uFE0F"},
            {"musical begin beam U+1D173", "\U0001D173"},
            {"tag letter U+E0041", "\U000E0041"},
            {"blank braille pattern U+2800", "\u2800"},
            {"Arabic number sign U+0605", "\u0605"},
            {"Arabic end of ayah U+06DD", "\u06DD"},
            {"Egyptian hieroglyph joiner U+13430", "\U00013430"},
            {"noncharacter U+FDD0", "\uFDD0"},
            {"noncharacter U+FFFF", "\uFFFF"},
            {"private use U+E000", "\uE000"},
            {"private use U+F0000", "\U000F0000"},
            {"unassigned U+0378", "\u0378"},
            {"unassigned U+2FFFD", "\U0002FFFD"},
        };
        for (const auto &[name, character] : hidden)
            QTest::newRow(name) << QByteArray::fromStdString(character) << false;
    }

    void everyFieldRefusesHiddenCharacters()
    {
        QFETCH(QByteArray, character);
        QFETCH(bool, lineBreak);
        OwnerBackend &b = *m_backend;
        const std::string c = character.toStdString();
        const auto routes = writeRoutes(b);
        QVERIFY(routes.size() >= 40);
        int tried = 0;
        for (const auto &route : routes) {
            for (const auto &field : route.texts.fields()) {
                const std::string expected = refusalFor(field.kind, field.label, !lineBreak, lineBreak);
                const auto reply = send(b, route, Json{{field.member, holding(field.kind, c)}});
                QVERIFY2(answers(reply, expected, field), (where(route, field.member) + ": " + replyMessage(reply)).c_str());
                ++tried;
            }
            // A member no route declares is one line, named by itself; so is a member's name.
            const devbackend::TextFields::Field remark{"remark", TextKind::Line, "remark"};
            const auto undeclared = send(b, route, Json{{"remark", "Amit" + c + "Gaikwad"}});
            QVERIFY2(answers(undeclared, refusalFor(TextKind::Line, "remark", !lineBreak, lineBreak), remark),
                     where(route, "remark").c_str());
            const devbackend::TextFields::Field name{"", TextKind::Line, "A field's name"};
            const auto named = send(b, route, Json{{"re" + c + "mark", "x"}});
            QVERIFY2(answers(named, refusalFor(TextKind::Line, name.label, !lineBreak, lineBreak), name),
                     where(route, "a member's name").c_str());
        }
        QVERIFY(tried >= 80);
        QVERIFY(storeDump(b) == m_untouched);
    }

    // A member is checked by its kind wherever it sits: in a line of a list, in an object.
    void membersAreCheckedAtAnyDepth()
    {
        OwnerBackend b;
        for (const auto &route : writeRoutes(b)) {
            for (const auto &field : route.texts.fields()) {
                const std::string refusal = refusalFor(field.kind, field.label, true, false);
                const Json line{{"quantity", 1}, {field.member, holding(field.kind, "\u202E")}};
                QVERIFY2(answers(send(b, route, Json{{"items", Json::array({line})}}), refusal, field),
                         where(route, field.member).c_str());
                const Json inList{{field.member, Json::array({holding(field.kind, ""), holding(field.kind, "\u200B")})}};
                QVERIFY2(answers(send(b, route, inList), refusal, field), where(route, field.member).c_str());
            }
        }
    }

    // What each kind takes: the shapes people write (a phone with its + and brackets, an IFSC in
    // small letters, a name in Devanagari with its joiner), and what the attack saved refused with
    // the field named. Blank is the route's to judge, as a field may be optional.
    void eachKindTakesItsShapeOnly_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("refusal");
        const auto row = [](const char *name, TextKind kind, const std::string &text, const QString &refusal) {
            QTest::newRow(name) << int(kind) << QByteArray::fromStdString(text) << refusal;
        };
        const QString phone = QStringLiteral(
            "Field must have 6 to 15 digits, with nothing else but a + before them and spaces, hyphens or brackets.");
        const QString ifsc = QStringLiteral("Field must be four letters, a 0 and six letters or digits, as in HDFC0001234.");
        const QString name = QStringLiteral("Field must contain a letter or a digit.");
        const QString hidden = QStringLiteral("Field can't contain control characters or invisible characters.");
        row("phone: ten digits", TextKind::Phone, "9822012345", {});
        row("phone: with +, brackets, spaces and hyphens", TextKind::Phone, " +91 (20) 2612-3456 ", {});
        row("phone: six digits", TextKind::Phone, "261234", {});
        row("phone: blank", TextKind::Phone, "  ", {});
        row("phone: words", TextKind::Phone, "call after 6pm", phone);
        row("phone: letters", TextKind::Phone, "abc", phone);
        row("phone: a formula", TextKind::Phone, "=1+2", phone);
        row("phone: five digits", TextKind::Phone, "12 345", phone);
        row("phone: sixteen digits", TextKind::Phone, "+91 98220 12345 6789", phone);
        row("phone: + after a digit", TextKind::Phone, "98220+12345", phone);
        row("phone: Devanagari digits", TextKind::Phone, "९८२२०१२३४५", phone);
        row("IFSC", TextKind::Ifsc, "HDFC0001234", {});
        row("IFSC in small letters", TextKind::Ifsc, "sbin0abc123", {});
        row("IFSC: blank", TextKind::Ifsc, "", {});
        row("IFSC: words", TextKind::Ifsc, "not an ifsc", ifsc);
        row("IFSC: a digit short", TextKind::Ifsc, "HDFC001234", ifsc);
        row("IFSC: no 0 fifth", TextKind::Ifsc, "HDFC1001234", ifsc);
        row("IFSC: a digit among the first four", TextKind::Ifsc, "HDF00001234", ifsc);
        row("name", TextKind::Name, "Meena Traders", {});
        row("name in Devanagari with a joiner", TextKind::Name, "क्\u200Dष ट्रेडर्स", {});
        row("name of a digit", TextKind::Name, "7", {});
        row("name: blank", TextKind::Name, "   ", {});
        row("name: three no-break spaces", TextKind::Name, "\u00A0\u00A0\u00A0", name);
        row("name: dashes", TextKind::Name, "- - -", name);
        row("name: three blank braille patterns", TextKind::Name, "\u2800\u2800\u2800", hidden);
        row("line with a no-break space", TextKind::Line, "Senior Cashier\u00A0", {});
        row("line: an emoji with its presentation", TextKind::Line, "Kirana \u2764\uFE0F", {});
        row("line: private use", TextKind::Line, "Kirana\uE000", hidden);
        row("line: unassigned", TextKind::Line, "Kirana\u0378", hidden);
        row("line: noncharacter", TextKind::Line, "Kirana\uFDD0", hidden);
        row("line: a format character", TextKind::Line, "Kirana\u06DD", hidden);
        row("note over lines", TextKind::Note, "12 MG Road\nPune", {});
        row("note: a hieroglyph format character", TextKind::Note, "MG Road\U00013430", hidden);
    }

    void eachKindTakesItsShapeOnly()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, text);
        QFETCH(QString, refusal);
        const std::optional<std::string> said =
            devbackend::FieldLimits::text(text.toStdString(), "Field", static_cast<TextKind>(kind));
        QCOMPARE(QString::fromStdString(said.value_or("")), refusal);
    }

    // A name with no letter or digit (three no-break spaces, listed blank), a phone with words or
    // a formula, an IFSC of the wrong shape: every member each route declares of such a kind is
    // refused naming its field, and a text of its shape in a script of India, with the brackets and
    // hyphens people write, is not. Generated from the routes' own declarations.
    void everyFieldRefusesWhatItsKindCannotBe()
    {
        OwnerBackend b;
        const std::string untouched = storeDump(b);
        struct Tried {
            devbackend::RouteTable::Entry route;
            devbackend::TextFields::Field field;
            Misshapen texts;
        };
        std::vector<Tried> tried;
        for (const auto &route : writeRoutes(b)) {
            for (const auto &field : route.texts.fields()) {
                if (const std::optional<Misshapen> misshapen = misshapenFor(field))
                    tried.push_back({route, field, *misshapen});
            }
        }
        QVERIFY(tried.size() >= 25);
        for (const Tried &one : tried) {
            const auto refused = send(b, one.route, Json{{one.field.member, one.texts.text}});
            QVERIFY2(answers(refused, one.texts.refusal, one.field),
                     (where(one.route, one.field.member) + ": " + replyMessage(refused)).c_str());
        }
        QVERIFY(storeDump(b) == untouched);
        // Once all the refusals are in: the route may take the body and keep it.
        for (const Tried &one : tried) {
            const auto taken = send(b, one.route, Json{{one.field.member, one.texts.wellShaped}});
            QVERIFY2(taken && replyMessage(taken) != one.texts.refusal && answers(taken, "", one.field),
                     (where(one.route, one.field.member) + ": " + replyMessage(taken)).c_str());
        }
    }

    // Each kind has its cap, counted in characters: a name or any one-line text 200, a note 1,000,
    // an address 254 (ASCII). At the cap a text passes the check; one past it is refused.
    void eachKindHasItsCap()
    {
        OwnerBackend b;
        const auto repeated = [](const std::string &piece, std::size_t times) {
            std::string text;
            for (std::size_t i = 0; i < times; ++i)
                text += piece;
            return text;
        };
        const std::string domain = "@" + repeated("a", 63) + "." + repeated("b", 63) + "." + repeated("c", 58) + ".in";
        for (const auto &route : writeRoutes(b)) {
            for (const auto &field : route.texts.fields()) {
                std::string atCap;
                std::string pastCap;
                std::string refusal;
                switch (field.kind) {
                case TextKind::Phone:
                case TextKind::Ifsc:
                    // Spaces around it aside, a text of its shape.
                    atCap = repeated(" ", 189) + (field.kind == TextKind::Phone ? "98220 12345" : "HDFC0001234");
                    pastCap = repeated("a", 201);
                    refusal = field.label + " can be at most 200 characters.";
                    break;
                case TextKind::Line:
                case TextKind::Name:
                    atCap = repeated("ह", 200);
                    pastCap = repeated("a", 201);
                    refusal = field.label + " can be at most 200 characters.";
                    break;
                case TextKind::Note:
                    atCap = repeated("ह", 1000);
                    pastCap = repeated("a", 1001);
                    refusal = field.label + " can be at most 1000 characters.";
                    break;
                case TextKind::Email:
                    atCap = repeated("a", 64) + domain; // 254 characters
                    pastCap = "a" + atCap;
                    refusal = "Enter a valid e-mail address.";
                    break;
                }
                QVERIFY2(answers(send(b, route, Json{{field.member, atCap}}), "", field), where(route, field.member).c_str());
                QVERIFY2(answers(send(b, route, Json{{field.member, pastCap}}), refusal, field),
                         where(route, field.member).c_str());
            }
        }
    }

    // The fields found taking anything, refused in requests as a shop's app sends them, and the
    // same requests with ordinary texts (Devanagari with its joiners, a note over lines) saved.
    void routesKeepOnlyTextsOfTheirKind_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("refused");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("accepted");
        const auto bytes = [](const Json &body) { return QByteArray::fromStdString(body.dump()); };
        const QString hidden = QStringLiteral(" can't contain control characters or invisible characters.");
        const QString lines = QStringLiteral(" can't contain tabs or line breaks.");
        const Json bank{{"name", "HDFC Current Account"}, {"type", "BANK"}, {"bankName", "HDFC Bank"}};
        const auto with = [](Json body, const char *member, const std::string &text) {
            body[member] = text;
            return body;
        };
        QTest::newRow("bank name reversed, with NUL and a zero-width space")
            << "POST" << "/accounts" << bytes(with(bank, "bankName", std::string("HDFC\u202E\0\u200B", 11)))
            << "Bank name" + hidden
            << bytes(with(bank, "bankName", "भारतीय स्टेट बैंक"));
        QTest::newRow("branch with a C1 line break")
            << "POST" << "/accounts" << bytes(with(bank, "branch", "x\u0085y")) << "Branch" + hidden
            << bytes(with(bank, "branch", "MG Road, Pune"));
        QTest::newRow("bank name of 200,000 characters")
            << "POST" << "/accounts" << bytes(with(bank, "bankName", std::string(200000, 'H')))
            << "Bank name can be at most 200 characters." << bytes(with(bank, "bankName", std::string(200, 'H')));
        QTest::newRow("account holder over two lines")
            << "PATCH" << "/accounts/acc_hdfc" << bytes(with(bank, "accountHolderName", "Ramesh\nSharma"))
            << "Account holder name" + lines << bytes(with(bank, "accountHolderName", "रमेश शर्मा"));
        QTest::newRow("IFSC with a tab") << "PATCH" << "/accounts/acc_hdfc" << bytes(with(bank, "ifsc", "HDFC\t0001234"))
                                         << "IFSC" + lines << bytes(with(bank, "ifsc", "HDFC0001234"));
        const Json adjustment{{"change", 2}, {"note", "Found in the back room"}};
        QTest::newRow("stock adjustment's reason with NUL")
            << "POST" << "/products/prd_1/stock/adjustments" << bytes(with(adjustment, "note", std::string("dam\0aged", 8)))
            << "Reason" + hidden << bytes(with(adjustment, "note", "Counted twice:\nshelf and store room"));
        const Json transfer{{"fromAccountId", "acc_sbi"}, {"toAccountId", "acc_cash"}, {"amount", 10}};
        QTest::newRow("transfer's note reversed")
            << "POST" << "/accounts/transfer" << bytes(with(transfer, "note", "\u202Eevil")) << "Note" + hidden
            << bytes(with(transfer, "note", "Cash to bank\nfor the week"));
        const Json bought{{"productId", "prd_23"}, {"quantity", 1},  {"purchaseRate", 10},
                          {"cgstPercent", 9},        {"sgstPercent", 9}, {"igstPercent", 0}};
        const Json order{{"supplierName", "Deccan Agencies"}, {"items", Json::array({bought})}};
        const Json supplier = with(order, "purchaseDate", "2026-12-01T10:00:00.000Z");
        QTest::newRow("purchase's supplier phone over two lines")
            << "POST" << "/purchases" << bytes(with(supplier, "supplierPhone", "98220\n12345")) << "Supplier phone" + lines
            << bytes(with(supplier, "supplierPhone", "98220 12345"));
        QTest::newRow("purchase's reference with a zero-width space")
            << "POST" << "/purchases" << bytes(with(supplier, "referenceNumber", "INV\u200B7781"))
            << "Reference number" + hidden
            << bytes(with(supplier, "referenceNumber", "INV-7781"));
        QTest::newRow("order's supplier phone reversed")
            << "POST" << "/purchase-orders" << bytes(with(order, "supplierPhone", "\u202E54321"))
            << "Supplier phone" + hidden
            << bytes(with(order, "supplierName", "क्\u200Dष Traders"));
        QTest::newRow("barcode with a soft hyphen")
            << "POST" << "/barcodes" << bytes(Json{{"value", "8901\u00AD234"}}) << "Barcode value" + hidden
            << bytes(Json{{"value", "8901234567897"}});
        QTest::newRow("customer's address in a hidden script")
            << "POST" << "/customers" << bytes(Json{{"name", "Asha"}, {"address", "MG Road\U000E0041"}})
            << "Address" + hidden
            << bytes(Json{{"name", "आशा"}, {"address", "12 MG Road\nPune"}});
        QTest::newRow("customer's e-mail with a zero-width space")
            << "POST" << "/customers" << bytes(Json{{"name", "Asha"}, {"email", "asha\u200B@shop.in"}})
            << "Enter a valid e-mail address."
            << bytes(Json{{"name", "Asha"}, {"email", "Asha.Rao+shop@Kirana-Store.co.in"}});
        QTest::newRow("store's e-mail with a blank")
            << "PATCH" << "/organizations/me" << bytes(Json{{"name", "Sharma General Store"}, {"email", "sharma @shop.in"}})
            << "Enter a valid e-mail address." << bytes(Json{{"name", "Sharma General Store"}, {"email", "sharma@shop.in"}});
    }

    void routesKeepOnlyTextsOfTheirKind()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, refused);
        QFETCH(QString, message);
        QFETCH(QByteArray, accepted);
        OwnerBackend b;
        const auto send = [&](const QByteArray &body) {
            const Json json = Json::parse(body.toStdString());
            return method == QLatin1String("PATCH") ? b.patch(path.toStdString(), json) : b.post(path.toStdString(), json);
        };
        const std::string before = storeDump(b);
        const auto refusal = send(refused);
        QVERIFY(refusal);
        QCOMPARE(refusal->status, 422);
        QCOMPARE(QString::fromStdString(replyMessage(refusal)), message);
        QVERIFY(storeDump(b) == before);
        const auto saved = send(accepted);
        QVERIFY(saved);
        QVERIFY2(saved->status == 200 || saved->status == 201, saved->body.c_str());
        QVERIFY(storeDump(b) != before);
    }
};

TESSALY_GUILESS_TEST(TextFieldsTest)
#include "test_text_fields.moc"
