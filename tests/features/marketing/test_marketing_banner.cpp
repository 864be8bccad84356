#include "ui/widgets/varomint_native_ad.h"
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"
#include "core/auth/auth_controller.h"
#include "ui/shell/auth_scope.h"
#include "core/marketing/marketing_banner_repository.h"
#include "ui/theme/app_theme.h"
#include "features/marketing/marketing_banner_dialog.h"
#include "features/marketing/marketing_pages.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"

#include "dev_backend/dev_backend.h"

#include "support/in_memory_secure_store.h"
#include "support/manual_clock.h"
#include "support/recording_link_opener.h"
#include "support/test_store_session.h"
#include "support/task_runner.h"
#include "support/test_server.h"
#include "support/test_main.h"

#include <httplib.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

namespace {

using devbackend::DemoStore;

// A signed-in owner's shell stand-in on the in-process development back-end, inside a window
// with a navigator.
struct MarketingBannerFixture {
    devbackend::DevBackend backend;
    QString baseUrl;
    InMemorySecureStore secrets;
    std::unique_ptr<AuthController> auth;
    ManualClock clock;
    TestStoreSession doubles;
    MainWindow window{clock};
    QWidget *shell = new QWidget;
    RecordingLinkOpener &links = doubles.links;

    explicit MarketingBannerFixture(DemoStore::BannerMode mode)
        : baseUrl(serve(backend, mode))
        , auth(std::make_unique<AuthController>(AuthRepository(ApiClient(createResilientClient(), baseUrl)), secrets))
        , doubles(*auth, clock, baseUrl)
    {
        secrets.values[AuthController::accessTokenKey] = QStringLiteral("tok");
        secrets.values[AuthController::refreshTokenKey] = QStringLiteral("ref");
        runTask(auth->bootstrap());

        window.navigator()->setHome(new AuthScope(*auth, shell));
        window.resize(1000, 800);
        window.show();
    }

    // Starts the back-end with the banner mode and the owner's token "tok"; its address.
    static QString serve(devbackend::DevBackend &backend, DemoStore::BannerMode mode)
    {
        backend.setLogger({});
        backend.store().bannerMode = mode;
        backend.store().accessTokens["tok"] = {"usr_1", "org_1",
                                               std::chrono::system_clock::now() + std::chrono::hours(1)};
        return QStringLiteral("http://127.0.0.1:%1").arg(backend.start());
    }

    ~MarketingBannerFixture()
    {
        window.navigator()->clearRoutes();
        sharedNetworkAccessManager().clearConnectionCache();
        backend.stop();
    }

    int impressions()
    {
        const std::unique_lock accounts = backend.lockAccounts();
        return backend.store().bannerImpressions;
    }
    int clicks()
    {
        const std::unique_lock accounts = backend.lockAccounts();
        return backend.store().bannerClicks;
    }

    MarketingBannerDialog *dialog() const
    {
        return qobject_cast<MarketingBannerDialog *>(window.navigator()->topContent());
    }

    // Shows the banner and waits until its picture has loaded or failed.
    std::shared_ptr<TaskOutcome<void>> showBanner()
    {
        auto flow = startTask(maybeShowMarketingBanner(shell, doubles.session));
        if (!QTest::qWaitFor([this] { return dialog() != nullptr; }))
            return flow;
        (void)QTest::qWaitFor([this] { return dialog()->pictureState() != MarketingBannerDialog::PictureState::Loading; });
        return flow;
    }

    void tapPicture() const
    {
        MarketingBannerDialog *d = dialog();
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(d->width() / 3, d->height() / 2));
    }
};

} // namespace

class MarketingBannerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::light().apply(*qApp); }

    // No active banner: nothing opens (the home is the only route) and nothing is recorded.
    void noBannerShowsNothing()
    {
        MarketingBannerFixture f(DemoStore::BannerMode::None);
        auto flow = startTask(maybeShowMarketingBanner(f.shell, f.doubles.session));
        QTRY_VERIFY(flow->finished);
        QVERIFY(!flow->failed());
        QCOMPARE(f.window.navigator()->routeCount(), 1);
        QCOMPARE(f.impressions(), 0);
    }

    // The impression is on its way once the dialog is up, before the user does anything.
    void impressionRecordedWhenShown()
    {
        MarketingBannerFixture f(DemoStore::BannerMode::Shown);
        auto flow = f.showBanner();
        QVERIFY(f.dialog());
        QCOMPARE(f.dialog()->pictureState(), MarketingBannerDialog::PictureState::Shown);
        QTRY_COMPARE(f.impressions(), 1);
        QCOMPARE(f.clicks(), 0);
        QVERIFY(!flow->finished);
    }

    // A tap with a web link records the click, closes the dialog and hands the link to the
    // system's default handler; without a link, or with one that is not a web page, the tap
    // only closes. Enter on the focused picture is a tap.
    void tapOnThePicture_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("opensLink");
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("web link") << int(DemoStore::BannerMode::Shown) << true << false;
        QTest::newRow("no link") << int(DemoStore::BannerMode::NoLink) << false << false;
        QTest::newRow("file link") << int(DemoStore::BannerMode::BadLink) << false << false;
        QTest::newRow("web link by keyboard") << int(DemoStore::BannerMode::Shown) << true << true;
    }
    void tapOnThePicture()
    {
        QFETCH(int, mode);
        QFETCH(bool, opensLink);
        QFETCH(bool, byKeyboard);
        MarketingBannerFixture f{DemoStore::BannerMode(mode)};
        auto flow = f.showBanner();
        QVERIFY(f.dialog());
        if (byKeyboard) {
            f.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f.window));
            // The picture is a stop of Tab.
            QVERIFY(f.dialog()->focusPolicy() & Qt::TabFocus);
            f.dialog()->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), f.dialog());
            QTest::keyClick(f.dialog(), Qt::Key_Return);
        } else {
            f.tapPicture();
        }
        QTRY_VERIFY(flow->finished);
        QCOMPARE(f.window.navigator()->routeCount(), 1);
        if (opensLink) {
            QTRY_COMPARE(f.clicks(), 1);
            QCOMPARE(f.links.opened.size(), 1);
            QCOMPARE(f.links.opened.first().url.path(), QStringLiteral("/promo"));
            QCOMPARE(f.links.opened.first().mode, LinkOpener::Mode::PlatformDefault);
        } else {
            QVERIFY(f.links.opened.isEmpty());
            // Give a stray click request the time to arrive before saying none came.
            QTRY_COMPARE(f.impressions(), 1);
            QCOMPARE(f.clicks(), 0);
        }
    }

    // A picture that cannot be loaded leaves the broken-picture box; the close button still closes.
    void brokenPictureShowsTheBox()
    {
        MarketingBannerFixture f(DemoStore::BannerMode::BrokenImage);
        auto flow = f.showBanner();
        QVERIFY(f.dialog());
        QCOMPARE(f.dialog()->pictureState(), MarketingBannerDialog::PictureState::Broken);
        auto *close = f.dialog()->findChild<QToolButton *>(QStringLiteral("bannerClose"));
        QVERIFY(close);
        QCOMPARE(close->toolTip(), QStringLiteral("Close"));
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(flow->finished);
        QCOMPARE(f.window.navigator()->routeCount(), 1);
        QVERIFY(f.links.opened.isEmpty());
    }

    // In a window smaller than the picture the dialog gets less room than it asks for: the
    // picture shrinks to it and the close button stays whole on its corner, inside the window.
    void closeButtonStaysWhole_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("small") << QSize(360, 300);
    }

    void closeButtonStaysWhole()
    {
        QFETCH(QSize, window);
        MarketingBannerFixture f(DemoStore::BannerMode::Shown);
        f.window.resize(window);
        auto flow = f.showBanner();
        QVERIFY(f.dialog());
        auto *close = f.dialog()->findChild<QToolButton *>(QStringLiteral("bannerClose"));
        QVERIFY(close);
        QTRY_VERIFY2(f.dialog()->rect().contains(close->geometry()),
                     qPrintable(QStringLiteral("dialog %1x%2, close at %3,%4")
                                    .arg(f.dialog()->width())
                                    .arg(f.dialog()->height())
                                    .arg(close->x())
                                    .arg(close->y()) + QStringLiteral(" size %1x%2").arg(close->width()).arg(close->height())));
        const QRect inWindow(close->mapTo(&f.window, QPoint(0, 0)), close->size());
        QVERIFY(f.window.rect().contains(inWindow));
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_VERIFY(flow->finished);
    }

    // A shell that is no longer shown when the answer arrives gets no dialog.
    void hiddenShellShowsNothing()
    {
        MarketingBannerFixture f(DemoStore::BannerMode::Shown);
        f.shell->hide();
        auto flow = startTask(maybeShowMarketingBanner(f.shell, f.doubles.session));
        QTRY_VERIFY(flow->finished);
        QCOMPARE(f.window.navigator()->routeCount(), 1);
        QCOMPARE(f.impressions(), 0);
    }

    // The repository sends the documented requests and reads "banner" null as none.
    void repositoryRequests()
    {
        TestServer server;
        server.onJson("GET", "/marketing-banners/active", 200, R"({"banner":null})");
        // The server sees the path decoded; the target below shows it went out encoded.
        server.onJson("POST", "/marketing-banners/b/1/click", 201, "{}");
        const MarketingBannerRepository repository(ApiClient(createResilientClient(), server.baseUrl()));

        const auto none = runTask(repository.getActive(QStringLiteral("t")));
        QVERIFY2(!none.failed(), qPrintable(none.errorText()));
        QVERIFY(!none.value->has_value());
        QCOMPARE(server.lastRequest().target, QByteArray("/marketing-banners/active?platform=DESKTOP"));
        QCOMPARE(server.lastRequest().header("Authorization"), QByteArray("Bearer t"));

        const auto click = runTask(repository.recordClick(QStringLiteral("t"), QStringLiteral("b/1")));
        QVERIFY2(!click.failed(), qPrintable(click.errorText()));
        QCOMPARE(server.lastRequest().target, QByteArray("/marketing-banners/b%2F1/click"));
        QCOMPARE(server.lastRequest().body, QByteArray(R"({"platform":"DESKTOP"})"));

        server.onJson("GET", "/marketing-banners/active", 200, R"({"banner":{"id":"b1"}})");
        const auto malformed = runTask(repository.getActive(QStringLiteral("t")));
        QVERIFY2(malformed.failed(), "a banner without imageUrl is refused");
        sharedNetworkAccessManager().clearConnectionCache();
    }

    void adSlotTakesNoRoom()
    {
        QWidget column;
        auto *layout = new QVBoxLayout(&column);
        auto *ad = new VaromintNativeAd;
        layout->addWidget(ad);
        column.show();
        QCOMPARE(ad->sizeHint(), QSize(0, 0));
        QCOMPARE(ad->size(), QSize(0, 0));
    }
};

TESSALY_TEST(MarketingBannerTest)
#include "test_marketing_banner.moc"
