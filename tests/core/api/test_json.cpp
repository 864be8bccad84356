/*
 * Pins down how JSON and URL text are read and written at the API boundary. Replies go from bytes
 * through parseJson() to a tree that the typed reads take members from; bodies are built as Json
 * and leave through serializeJson(). Broken text, non-finite numbers and deep nesting raise
 * FormatError, while a well-formed value of the wrong kind raises TypeError with a fixed message.
 * The remaining tests cover the two URL encoders, which treat some characters differently, and the
 * QueryString built from encoded values. The tests share no state, so they can run in any order.
 */
#include "core/api/format_error.h"
#include "core/api/json.h"
#include "core/api/query_string.h"
#include "core/api/type_error.h"
#include "core/api/url_encoding.h"
#include "support/test_main.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Runs read and returns the TypeError's message, or "<no error>".
QString typeErrorOf(const std::function<void()> &read)
{
    // Only TypeError is caught, so any other exception leaves the helper and is not mistaken for a
    // message. The value read is dropped; callers want just the error text.
    try {
        read();
    } catch (const TypeError &error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

class JsonTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Request bodies list their keys in a fixed order; a sorted map would scramble them.
    void keysKeepTheirOrder()
    {
        // Sorted, these keys would come out as alpha, mid, zeta, so the unchanged text shows that
        // parsing and writing both keep the order.
        const Json parsed = parseJson(R"({"zeta":1,"alpha":2,"mid":3})");
        QCOMPARE(serializeJson(parsed), QByteArray(R"({"zeta":1,"alpha":2,"mid":3})"));
        Json body = Json::object();
        body["name"] = toJson(QStringLiteral("Chai"));
        // The C++ type picks the number kind: the double is written 12.5 and the int below is
        // written 3, with no decimal point.
        body["amount"] = 12.5;
        body["count"] = 3;
        QCOMPARE(serializeJson(body), QByteArray(R"({"name":"Chai","amount":12.5,"count":3})"));
    }

    // A count written 12.0 can be refused by the back-end; integers must stay integers.
    void integersStayDistinctFromDecimals()
    {
        const Json parsed = parseJson(R"({"count":12,"price":12.0})");
        QCOMPARE(jsonInt(parsed, "count"), qint64(12));
        // The value 12.0 is whole but still refused, because the kind of number in the text
        // decides and not its value.
        QCOMPARE(typeErrorOf([&] { jsonInt(parsed, "price"); }),
                 QStringLiteral(R"(Expected an integer for "price", found a decimal number)"));
        // The other direction is allowed: an integer widens to a double, so an amount may arrive
        // as 12 or as 12.0.
        QCOMPARE(jsonDouble(parsed, "count"), 12.0);
        QCOMPARE(jsonDouble(parsed, "price"), 12.0);
        QCOMPARE(serializeJson(parsed), QByteArray(R"({"count":12,"price":12.0})"));
    }

    // Non-ASCII text crosses the QString boundary unchanged in both directions.
    void textRoundTripsThroughUtf8()
    {
        const QString text = QStringLiteral("₹ 1,200 — चाय");
        Json body = Json::object();
        body["note"] = toJson(text);
        const QByteArray bytes = serializeJson(body);
        QCOMPARE(bytes, QByteArray("{\"note\":\"") + text.toUtf8() + "\"}");
        QCOMPARE(jsonString(parseJson(bytes), "note"), text);
    }

    // A non-finite number would silently go out as null.
    void nonFiniteNumbersAreRefused_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
    }
    void nonFiniteNumbersAreRefused()
    {
        QFETCH(double, value);
        Json body = Json::object();
        // The bad number sits in an object inside a list, next to a finite one, so a check of the
        // top-level members alone would miss it.
        body["lines"] = Json::array({Json::object({{"qty", 1.0}, {"rate", value}})});
        QVERIFY_THROWS_EXCEPTION(FormatError, serializeJson(body));
    }

    // Replies are read by our own tree builder: whatever the text, the value must be the one
    // the library's parser makes, down to member order, a key written twice and number kinds.
    void repliesReadAsTheLibraryReadsThem_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("rows of objects") << QByteArray(
            R"({"from":"2024-04-01","rows":[{"n":"A-1","tax":12.5,"items":["x","y"]},{"n":"A-2","tax":0,"items":[]}],"count":2})");
        // The second "a" turns a number into a list and comes after another member, so both the
        // value that wins and its place in the order are compared.
        QTest::newRow("key written twice") << QByteArray(R"({"a":1,"b":{"c":[1,{"d":2}]},"a":[3,{"e":null}],"z":true})");
        QTest::newRow("twice inside a nested object") << QByteArray(R"([{"k":{"x":1,"y":2,"x":{"deep":[]}}},{"k":0}])");
        QTest::newRow("empty containers") << QByteArray(R"({"o":{},"l":[],"ll":[[],[[]]],"oo":[{},{}]})");
        // The two long numbers are the largest unsigned and signed 64-bit values, 2^64 - 1 and
        // 2^63 - 1. 1e3 is a whole value written as a decimal, and -0.0 has a sign that can get
        // lost.
        QTest::newRow("number kinds") << QByteArray(R"([0,-7,18446744073709551615,9223372036854775807,1e3,-0.0,2.50])");
        QTest::newRow("bare text") << QByteArray(R"("₹ चाय")");
        QTest::newRow("bare null") << QByteArray("null");
        QTest::newRow("space around") << QByteArray(" \n[ true , false ]\t");
    }
    void repliesReadAsTheLibraryReadsThem()
    {
        QFETCH(QByteArray, text);
        // Rows must hold valid JSON: this call throws on malformed text and nothing here catches
        // it. Malformed input has its own test below.
        const Json expected = Json::parse(text.cbegin(), text.cend());
        const Json parsed = parseJson(text);
        QVERIFY(parsed == expected);
        // The library's == treats an integer and a decimal of equal value as the same, so 1000
        // would pass for 1000.0. The written text tells them apart and shows the member order too.
        QCOMPARE(parsed.dump(), expected.dump());
    }

    void malformedJsonIsAFormatError_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("html") << QByteArray("<html></html>");
        QTest::newRow("truncated") << QByteArray(R"({"a":)");
        QTest::newRow("trailing comma") << QByteArray(R"([1,2,])");
        // The byte C3 opens a two-byte UTF-8 sequence and needs a byte from 80 to BF after it; 28
        // is a plain bracket, so the sequence is broken although the JSON around it is well
        // formed.
        QTest::newRow("bad utf-8 in a string") << QByteArray("{\"a\":\"\xC3\x28\"}");
        // Empty text holds no value at all, so it is refused and not read as null or as an empty
        // object.
        QTest::newRow("empty") << QByteArray();
    }
    void malformedJsonIsAFormatError()
    {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(FormatError, parseJson(text));
    }

    // Each typed read names the member and what it found, and never reads a missing member as a
    // default value.
    void typedReadsRaiseTypeErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("error");
        // The enumerators are indexes into the reads array in typedReadsRaiseTypeErrors(). Both
        // lists must keep the same order, or a row would run a different read from the one it
        // names.
        enum { String, OptionalString, Double, Int, Bool, Object, Array, OptionalArray };
        QTest::newRow("missing text") << QByteArray("{}") << int(String)
                                      << QStringLiteral(R"(Expected text for "key", found nothing)");
        QTest::newRow("null text") << QByteArray(R"({"key":null})") << int(String)
                                   << QStringLiteral(R"(Expected text for "key", found null)");
        QTest::newRow("number as text") << QByteArray(R"({"key":5})") << int(String)
                                        << QStringLiteral(R"(Expected text for "key", found an integer)");
        // Optional forgives a missing or null member only; a value of another type raises the same
        // error as the required read.
        QTest::newRow("optional text of another type") << QByteArray(R"({"key":true})") << int(OptionalString)
                                                       << QStringLiteral(R"(Expected text for "key", found a boolean)");
        QTest::newRow("text as number") << QByteArray(R"({"key":"12"})") << int(Double)
                                        << QStringLiteral(R"(Expected a number for "key", found text)");
        // 2^64 - 1 fits an unsigned 64-bit integer but not qint64, whose largest value is
        // 9223372036854775807. A plain cast would turn it into -1, so the range has its own
        // message.
        QTest::newRow("integer beyond range") << QByteArray(R"({"key":18446744073709551615})") << int(Int)
                                              << QStringLiteral(R"(Expected an integer in range for "key", found a larger integer)");
        QTest::newRow("number as boolean") << QByteArray(R"({"key":1})") << int(Bool)
                                           << QStringLiteral(R"(Expected a boolean for "key", found an integer)");
        QTest::newRow("list as object") << QByteArray(R"({"key":[]})") << int(Object)
                                        << QStringLiteral(R"(Expected an object for "key", found a list)");
        QTest::newRow("object as list") << QByteArray(R"({"key":{}})") << int(Array)
                                        << QStringLiteral(R"(Expected a list for "key", found an object)");
        QTest::newRow("optional list of text") << QByteArray(R"({"key":"x"})") << int(OptionalArray)
                                               << QStringLiteral(R"(Expected a list for "key", found text)");
        // Here the value searched is itself a list, so the message names what was found in place
        // of the holder and not the kind of the member.
        QTest::newRow("read from a list") << QByteArray(R"([1])") << int(String)
                                          << QStringLiteral(R"(Expected an object holding "key", found a list)");
    }
    void typedReadsRaiseTypeErrors()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, read);
        QFETCH(QString, error);
        const Json value = parseJson(json);
        // Each lambda refers to value and runs only when called, so building the array reads
        // nothing and just the read picked by the row can throw.
        const std::function<void()> reads[] = {
            [&] { jsonString(value, "key"); },   [&] { jsonOptionalString(value, "key"); },
            [&] { jsonDouble(value, "key"); },   [&] { jsonInt(value, "key"); },
            [&] { jsonBool(value, "key"); },     [&] { jsonObject(value, "key"); },
            [&] { jsonArray(value, "key"); },    [&] { jsonOptionalArray(value, "key"); },
        };
        QCOMPARE(typeErrorOf(reads[read]), error);
    }

    // Optional reads tell "missing or null" apart from a value, including falsy values.
    void optionalReads()
    {
        const Json value = parseJson(R"({"text":"","zero":0,"no":false,"gone":null,"list":[1],"obj":{"a":1}})");
        // Empty text is a present value: the result must hold a string, and QString counts null
        // and empty as equal in the comparison. An empty optional would fail here.
        QCOMPARE(jsonOptionalString(value, "text"), std::optional<QString>(QString()));
        QCOMPARE(jsonOptionalString(value, "gone"), std::nullopt);
        QCOMPARE(jsonOptionalString(value, "absent"), std::nullopt);
        QCOMPARE(jsonOptionalDouble(value, "zero"), std::optional<double>(0.0));
        QCOMPARE(jsonOptionalInt(value, "zero"), std::optional<qint64>(0));
        QCOMPARE(jsonOptionalBool(value, "no"), std::optional<bool>(false));
        QCOMPARE(jsonOptionalBool(value, "gone"), std::nullopt);
        // Optional lists and objects come back as pointers, so missing or null shows as nullptr
        // where the scalar reads give nullopt.
        QVERIFY(jsonOptionalArray(value, "gone") == nullptr);
        QCOMPARE(jsonOptionalArray(value, "list")->size(), size_t(1));
        QCOMPARE(jsonInt(*jsonOptionalObject(value, "obj"), "a"), qint64(1));
        QVERIFY(jsonOptionalObject(value, "absent") == nullptr);
        QCOMPARE(jsonArray(value, "list").size(), size_t(1));
        // Takes the value itself, without a key, for a reply that is bare text.
        QCOMPARE(jsonToString(parseJson(R"("x")")), QStringLiteral("x"));
    }

    void queryValuesAreFormEncoded_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("space as plus") << QStringLiteral("tea cup") << QStringLiteral("tea+cup");
        QTest::newRow("space only") << QStringLiteral(" ") << QStringLiteral("+");
        QTest::newRow("unreserved kept") << QStringLiteral("~._-") << QStringLiteral("~._-");
        QTest::newRow("letters and digits") << QStringLiteral("AZaz09") << QStringLiteral("AZaz09");
        QTest::newRow("rupee as utf-8") << QStringLiteral("₹") << QStringLiteral("%E2%82%B9");
        // As a plus stands for a space in this encoding, a real plus has to become %2B; left
        // alone, a+b would be decoded as "a b".
        QTest::newRow("plus is not a space") << QStringLiteral("a+b") << QStringLiteral("a%2Bb");
        QTest::newRow("query delimiters") << QStringLiteral("a&b=c?d#e") << QStringLiteral("a%26b%3Dc%3Fd%23e");
        QTest::newRow("percent") << QStringLiteral("50%") << QStringLiteral("50%25");
        // The marks !*'() are escaped here, while encodePathSegment() keeps them, so the two
        // encoders cannot replace each other.
        QTest::newRow("reserved sub-delims") << QStringLiteral("!*'();:@$,/")
                                             << QStringLiteral("%21%2A%27%28%29%3B%3A%40%24%2C%2F");
        QTest::newRow("iso timestamp") << QStringLiteral("2026-03-31T18:29:59.999Z")
                                       << QStringLiteral("2026-03-31T18%3A29%3A59.999Z");
    }
    void queryValuesAreFormEncoded()
    {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        QCOMPARE(encodeQueryValue(value), encoded);
    }

    void pathSegmentsAreUriComponents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        // A space must be %20 in a path: the plus used for query values would be read there as a
        // literal plus.
        QTest::newRow("space") << QStringLiteral("A B") << QStringLiteral("A%20B");
        QTest::newRow("slash") << QStringLiteral("12/34") << QStringLiteral("12%2F34");
        QTest::newRow("marks kept") << QStringLiteral("-_.!~*'()") << QStringLiteral("-_.!~*'()");
        QTest::newRow("ordinary id unchanged") << QStringLiteral("clx9a8b7c0001") << QStringLiteral("clx9a8b7c0001");
        QTest::newRow("query and fragment") << QStringLiteral("a?b#c") << QStringLiteral("a%3Fb%23c");
        // Both signs are escaped, so text that already looks encoded is encoded again and one
        // decoding returns exactly what the caller passed.
        QTest::newRow("plus and percent") << QStringLiteral("+%") << QStringLiteral("%2B%25");
        QTest::newRow("rupee") << QStringLiteral("₹") << QStringLiteral("%E2%82%B9");
    }
    void pathSegmentsAreUriComponents()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(encodePathSegment(text), encoded);
    }

    // Keys go out in the caller's order; optional empty values are left out, required ones are not.
    void queryStringKeepsOrderAndDropsEmptyOptionals()
    {
        QueryString query;
        // The empty "search" must vanish with its separator, so "to" follows "from" after a single
        // &. The empty "reason" was added as required and stays as "reason=".
        query.add(QStringLiteral("from"), QStringLiteral("2026-01-01"))
            .addOptional(QStringLiteral("search"), QString())
            .add(QStringLiteral("to"), QStringLiteral("2026-01-31"))
            .addOptional(QStringLiteral("status"), QStringLiteral("UNPAID PARTIAL"))
            .add(QStringLiteral("reason"), QString());
        QCOMPARE(query.appendTo(QStringLiteral("/bills")),
                 QStringLiteral("/bills?from=2026-01-01&to=2026-01-31&status=UNPAID+PARTIAL&reason="));
        // With every optional dropped the path comes back bare, without a trailing question mark.
        QCOMPARE(QueryString().addOptional(QStringLiteral("q"), QString()).appendTo(QStringLiteral("/search")),
                 QStringLiteral("/search"));
        QVERIFY(QueryString().isEmpty());
    }

    // Nesting beyond any record of ours is refused both ways: deep replies cost seconds to parse,
    // deep bodies overflow the stack while being written.
    void nestingIsLimited_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("256 levels") << 256 << true;
        QTest::newRow("257 levels") << 257 << false;
        QTest::newRow("4000 levels") << 4000 << false;
    }
    void nestingIsLimited()
    {
        QFETCH(int, depth);
        QFETCH(bool, accepted);
        // The innermost object counts as one level, so depth - 1 lists go around it: for 256 that
        // is 255 opening brackets, {} and 255 closing ones.
        const QByteArray text = QByteArray(depth - 1, '[') + "{}" + QByteArray(depth - 1, ']');
        bool parsed = true;
        try {
            parseJson(text);
        } catch (const FormatError &) {
            parsed = false;
        }
        QCOMPARE(parsed, accepted);

        Json value = Json::object();
        // Builds the same shape as text without the parser, so writing is tested even at depths
        // parsing refuses. Each pass adds one list, so 255 passes around the object give 256
        // levels.
        for (int level = 1; level < depth; ++level)
            value = Json::array({std::move(value)});
        bool written = true;
        try {
            // serializeJson() runs before the comparison, so a refusal goes straight to the catch.
            // When it does return, the bytes must also match text, which ties both halves of the
            // test to the same nesting.
            QCOMPARE(serializeJson(value), text);
        } catch (const FormatError &) {
            written = false;
        }
        QCOMPARE(written, accepted);
    }

    // Brackets inside text are not nesting.
    void bracketsInTextDoNotCount()
    {
        // An escaped quote does not end the text either.
        const QByteArray deepText = "{\"note\":\"\\\"" + QByteArray(300, '[') + "\"}";
        // 300 brackets are more than the 256 levels accepted above, so counting them, or taking
        // the escaped quote for the end of the text, would refuse this reply.
        QCOMPARE(jsonString(parseJson(deepText), "note"), QStringLiteral("\"") + QString(300, QLatin1Char('[')));
    }
};

TESSALY_GUILESS_TEST(JsonTest)
#include "test_json.moc"
