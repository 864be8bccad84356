#include "core/common/request_generation.h"
#include "support/test_main.h"

#include <QHash>
#include <QTest>

class RequestGenerationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // A superseded reply, early or late, success or failure, must never replace the current one's
    // figures or clear its loading flag. Events: "start X" takes a token for request X,
    // "reply X" is X's reply arriving; applied lists the replies that counted, in order.
    void onlyTheLatestCounts_data()
    {
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("applied");
        QTest::newRow("one request") << QStringList{"start a", "reply a"} << QStringList{"a"};
        QTest::newRow("older reply arrives last") << QStringList{"start a", "start b", "reply b", "reply a"}
                                                  << QStringList{"b"};
        QTest::newRow("older reply arrives first") << QStringList{"start a", "start b", "reply a", "reply b"}
                                                   << QStringList{"b"};
        QTest::newRow("three overlapping") << QStringList{"start a", "start b", "start c", "reply c", "reply b", "reply a"}
                                           << QStringList{"c"};
        QTest::newRow("one after the other") << QStringList{"start a", "reply a", "start b", "reply b"}
                                             << QStringList{"a", "b"};
        QTest::newRow("cleared while in flight") << QStringList{"start a", "start none", "reply a"} << QStringList{};
        QTest::newRow("current reply counted twice") << QStringList{"start a", "reply a", "reply a"}
                                                     << QStringList{"a", "a"};
    }

    void onlyTheLatestCounts()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, applied);
        RequestGeneration generation;
        QHash<QString, RequestGeneration::Token> tokens;
        QStringList counted;
        for (const QString &event : events) {
            const QString action = event.section(QLatin1Char(' '), 0, 0);
            const QString name = event.section(QLatin1Char(' '), 1);
            if (action == QLatin1String("start"))
                tokens.insert(name, generation.next());
            else if (generation.isCurrent(tokens.value(name)))
                counted.append(name);
        }
        QCOMPARE(counted, applied);
    }

    // Separate streams on one screen keep separate counters.
    void streamsAreIndependent()
    {
        RequestGeneration list;
        RequestGeneration totals;
        const auto listToken = list.next();
        const auto totalsToken = totals.next();
        totals.next();
        QVERIFY(list.isCurrent(listToken));
        QVERIFY(!totals.isCurrent(totalsToken));
    }
};

TESSALY_GUILESS_TEST(RequestGenerationTest)
#include "test_request_generation.moc"
