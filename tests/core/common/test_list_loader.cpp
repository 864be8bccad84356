#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "core/common/list_loader.h"
#include "support/in_memory_secure_store.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QTest>

#include <qcorosignal.h>

#include <map>
#include <stdexcept>

namespace {

struct LoaderRow {
    QString id;
};

struct LoaderRowPage {
    QList<LoaderRow> items;
    qint64 total = 0;
};

// Replies the test gives by hand, in any order, to the requests a loader sent.
class HeldReplies : public QObject {
    Q_OBJECT
public:
    struct Sent {
        int page = 1;
        int pageSize = 0;
    };

    int send(std::optional<PageRequest> page)
    {
        sent.append(page ? Sent{page->page, page->pageSize} : Sent{});
        return int(sent.size()) - 1;
    }
    void reply(int request, QStringList ids, qint64 total)
    {
        LoaderRowPage page{{}, total};
        for (const QString &id : ids)
            page.items.append(LoaderRow{id});
        m_pages[request] = page;
        Q_EMIT answered();
        settle();
    }
    void fail(int request)
    {
        m_failed[request] = true;
        Q_EMIT answered();
        settle();
    }

    QCoro::Task<LoaderRowPage> await(int request)
    {
        while (!m_pages.contains(request) && !m_failed.contains(request))
            co_await qCoro(this, &HeldReplies::answered);
        if (m_failed.contains(request))
            throw std::runtime_error("refused");
        co_return m_pages.at(request);
    }

    QList<Sent> sent;

Q_SIGNALS:
    void answered();

private:
    // The awaiting requests resume from the event loop.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    std::map<int, LoaderRowPage> m_pages;
    std::map<int, bool> m_failed;
};

class HeldRepliesLoader : public ListLoader<LoaderRowPage> {
public:
    HeldRepliesLoader(AuthController &auth, HeldReplies &replies)
        : ListLoader(auth, nullptr, Paging::Pages, QStringLiteral("Could not load the rows."))
        , m_replies(replies)
    {
    }

    QStringList ids() const
    {
        QStringList out;
        for (const LoaderRow &row : items())
            out.append(row.id);
        return out;
    }

private:
    Request request(std::optional<PageRequest> page) const override
    {
        HeldReplies *replies = &m_replies;
        const int sent = replies->send(page);
        return [replies, sent] { return replies->await(sent); };
    }

    HeldReplies &m_replies;
};

struct ListLoaderFixture {
    InMemorySecureStore secrets;
    AuthController auth{AuthRepository(ApiClient(createResilientClient(), QStringLiteral("http://127.0.0.1:9"))),
                        secrets};
    HeldReplies replies;
    HeldRepliesLoader loader{auth, replies};
};

} // namespace

class ListLoaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first request goes out without paging keys; the next pages ask for 2, 3… of the first
    // page's size. A row that moved onto the next page is kept once; the total is the back-end's.
    void nextPagesAppendToTheFirst()
    {
        ListLoaderFixture f;
        (void)f.loader.load();
        QVERIFY(f.loader.isLoading());
        f.replies.reply(0, {"a", "b"}, 5);
        QVERIFY(!f.loader.isLoading());
        QCOMPARE(f.loader.ids(), (QStringList{"a", "b"}));
        QCOMPARE(f.loader.total(), 5);
        QVERIFY(f.loader.hasMore());

        (void)f.loader.loadMore();
        QVERIFY(f.loader.isLoadingMore());
        f.replies.reply(1, {"b", "c"}, 5);
        (void)f.loader.loadMore();
        f.replies.reply(2, {"d", "e"}, 5);
        QCOMPARE(f.loader.ids(), (QStringList{"a", "b", "c", "d", "e"}));
        QVERIFY(!f.loader.hasMore());
        QCOMPARE(f.replies.sent.size(), 3);
        QCOMPARE(f.replies.sent[0].pageSize, 0);
        QCOMPARE(f.replies.sent[1].page, 2);
        QCOMPARE(f.replies.sent[1].pageSize, 2);
        QCOMPARE(f.replies.sent[2].page, 3);
        // Nothing further to ask for.
        (void)f.loader.loadMore();
        QCOMPARE(f.replies.sent.size(), 3);
    }

    // Only the latest load writes the rows and clears the loading flag, whichever reply comes
    // first; a next page still on its way when a load starts is dropped.
    void staleRepliesAreDropped_data()
    {
        QTest::addColumn<bool>("olderFirst");
        QTest::newRow("older reply first") << true;
        QTest::newRow("older reply last") << false;
    }

    void staleRepliesAreDropped()
    {
        QFETCH(bool, olderFirst);
        ListLoaderFixture f;
        (void)f.loader.load();
        f.replies.reply(0, {"a"}, 3);
        (void)f.loader.loadMore();
        (void)f.loader.load();
        (void)f.loader.load();
        if (olderFirst) {
            f.replies.reply(1, {"stale-page"}, 3);
            f.replies.reply(2, {"stale"}, 9);
            QVERIFY(f.loader.isLoading());
            f.replies.reply(3, {"x", "y"}, 2);
        } else {
            f.replies.reply(3, {"x", "y"}, 2);
            f.replies.reply(2, {"stale"}, 9);
            f.replies.reply(1, {"stale-page"}, 3);
        }
        QVERIFY(!f.loader.isLoading());
        QVERIFY(!f.loader.isLoadingMore());
        QCOMPARE(f.loader.ids(), (QStringList{"x", "y"}));
        QCOMPARE(f.loader.total(), 2);
    }

    // A failed next page keeps every row shown and says why beside them; loadMore() asks for the
    // same page again.
    void failedNextPageKeepsTheRows()
    {
        ListLoaderFixture f;
        (void)f.loader.load();
        f.replies.reply(0, {"a", "b"}, 4);
        (void)f.loader.loadMore();
        f.replies.fail(1);
        QCOMPARE(f.loader.ids(), (QStringList{"a", "b"}));
        QCOMPARE(f.loader.loadMoreError(), QStringLiteral("Could not load the rows."));
        QVERIFY(!f.loader.error());
        QVERIFY(f.loader.hasMore());

        (void)f.loader.loadMore();
        QVERIFY(!f.loader.loadMoreError());
        f.replies.reply(2, {"c", "d"}, 4);
        QCOMPARE(f.replies.sent[2].page, 2);
        QCOMPARE(f.loader.ids(), (QStringList{"a", "b", "c", "d"}));
    }

    // A failed load says why and keeps the rows of the load before; it never reads as empty.
    void failedLoadKeepsTheRows()
    {
        ListLoaderFixture f;
        (void)f.loader.load();
        f.replies.reply(0, {"a"}, 1);
        (void)f.loader.load();
        f.replies.fail(1);
        QVERIFY(!f.loader.isLoading());
        QCOMPARE(f.loader.error(), QStringLiteral("Could not load the rows."));
        QCOMPARE(f.loader.ids(), QStringList{"a"});
        QCOMPARE(f.loader.replacements(), 1);
    }
};

TESSALY_GUILESS_TEST(ListLoaderTest)
#include "test_list_loader.moc"
