#include "ui/layout/circular_progress_indicator.h"
#include "ui/layout/list_screen_header.h"
#include "ui/layout/loading_screen.h"
#include "ui/layout/titled_page.h"
#include "ui/theme/app_theme.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/main_window.h"
#include "platform/ui/navigator.h"
#include "support/accessibility_recorder.h"
#include "support/manual_clock.h"
#include "support/test_main.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

// A widget of one fixed size, so positions are easy to predict.
QWidget *box(int width, int height, QWidget *parent = nullptr)
{
    auto *widget = new QWidget(parent);
    widget->setFixedSize(width, height);
    return widget;
}

QList<QWidget *> boxes(int count, int width, int height)
{
    QList<QWidget *> result;
    for (int i = 0; i < count; ++i)
        result.append(box(width, height));
    return result;
}

using Positions = QList<QPoint>;

} // namespace

class LayoutTest : public QObject
{
    Q_OBJECT

    std::optional<AppTheme> m_theme;

    const AppTheme &theme() const { return *m_theme; }

    // The rectangle of `widget` in the coordinates of `ancestor`.
    static QRect rectIn(const QWidget *widget, const QWidget *ancestor)
    {
        return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_theme = AppTheme::light();
        m_theme->apply(*qApp);
    }

    // Items fill a line left to right, 8 apart, and wrap onto lines 8 apart.
    void flowWraps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<Positions>("positions");
        QTest::addColumn<int>("height");
        QTest::newRow("all on one line") << 332 << Positions{{0, 0}, {68, 0}, {136, 0}, {204, 0}, {272, 0}} << 30;
        QTest::newRow("one short of one line")
            << 331 << Positions{{0, 0}, {68, 0}, {136, 0}, {204, 0}, {0, 38}} << 68;
        QTest::newRow("three per line") << 200 << Positions{{0, 0}, {68, 0}, {136, 0}, {0, 38}, {68, 38}} << 68;
        QTest::newRow("one per line")
            << 60 << Positions{{0, 0}, {0, 38}, {0, 76}, {0, 114}, {0, 152}} << 182;
    }
    void flowWraps()
    {
        QFETCH(int, width);
        QFETCH(Positions, positions);
        QFETCH(int, height);
        QWidget host;
        auto *flow = new FlowLayout(&host, 8, 8);
        const QList<QWidget *> items = boxes(5, 60, 30);
        for (QWidget *item : items)
            flow->addWidget(item);
        QCOMPARE(flow->heightForWidth(width), height);
        flow->setGeometry(QRect(0, 0, width, height));
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(items[i]->geometry(), QRect(positions[i], QSize(60, 30)));
    }

    void flowSizeHintIsOneLine()
    {
        QWidget host;
        auto *flow = new FlowLayout(&host, 10, 4);
        flow->addWidget(box(60, 30));
        flow->addWidget(box(40, 50));
        QCOMPARE(flow->sizeHint(), QSize(110, 50));
        QCOMPARE(flow->minimumSize(), QSize(60, 50));
        QCOMPARE(flow->horizontalSpacing(), 10);
        QCOMPARE(flow->verticalSpacing(), 4);
        QVERIFY(flow->hasHeightForWidth());
        QCOMPARE(FlowLayout().heightForWidth(300), 0);
    }

    // A line is as tall as its tallest item; the next starts below it.
    void flowLineTakesTallestItem()
    {
        QWidget host;
        auto *flow = new FlowLayout(&host, 8, 8);
        QWidget *a = box(60, 30);
        QWidget *b = box(60, 50);
        QWidget *c = box(60, 30);
        flow->addWidget(a);
        flow->addWidget(b);
        flow->addWidget(c);
        flow->setGeometry(QRect(0, 0, 140, 200));
        QCOMPARE(a->geometry(), QRect(0, 0, 60, 30));
        QCOMPARE(b->geometry(), QRect(68, 0, 60, 50));
        QCOMPARE(c->geometry(), QRect(0, 58, 60, 30));
        QCOMPARE(flow->heightForWidth(140), 88);
    }

    // Hidden items take no room, and an item wider than the line is narrowed to it.
    void flowSkipsHiddenAndNarrowsWideItems()
    {
        QWidget host;
        auto *flow = new FlowLayout(&host, 8, 8);
        QWidget *a = box(60, 30);
        QWidget *hidden = box(60, 30);
        auto *wide = new QLabel(QStringLiteral("A label much wider than the line it sits on"));
        wide->setMinimumWidth(50);
        flow->addWidget(a);
        flow->addWidget(hidden);
        flow->addWidget(wide);
        host.show();
        hidden->hide();
        flow->setGeometry(QRect(0, 0, 120, 200));
        QCOMPARE(a->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(wide->geometry().topLeft(), QPoint(0, 38));
        QCOMPARE(wide->geometry().width(), 120);
    }

    // Inside a widget's layout the flow asks for the height its width needs.
    void flowHeightFollowsWidthInsideALayout()
    {
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        auto *actions = new QWidget;
        auto *flow = new FlowLayout(actions, 8, 8);
        for (QWidget *item : boxes(5, 60, 30))
            flow->addWidget(item);
        column->addWidget(actions);
        column->addStretch();
        page.resize(200, 400);
        page.show();
        QCOMPARE(actions->height(), 68);
    }

    // At exactly 600 the actions sit beside the title; at 599 under it.
    void headerSwitchesAt600_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("600: beside") << 600 << true;
        QTest::newRow("1200: beside") << 1200 << true;
        QTest::newRow("599: below") << 599 << false;
        QTest::newRow("320: below") << 320 << false;
    }
    void headerSwitchesAt600()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        const QList<QWidget *> actions = boxes(2, 100, 44);
        ListScreenHeader header(theme(), QStringLiteral("Products"), QStringLiteral("12 products"), actions);
        header.resize(width, header.heightForWidth(width));
        header.show();
        header.resize(width, header.heightForWidth(width));

        auto *titleBlock = header.findChild<QWidget *>(QStringLiteral("titleBlock"));
        QVERIFY(titleBlock);
        const QRect title = rectIn(titleBlock, &header);
        const QRect first = rectIn(actions[0], &header);
        const QRect second = rectIn(actions[1], &header);
        QCOMPARE(second.left(), first.right() + 1 + 8);
        QCOMPARE(second.top(), first.top());
        if (beside) {
            QCOMPARE(first.top(), 0);
            QCOMPARE(second.right(), width - 1);
            QCOMPARE(title.topLeft(), QPoint(0, 0));
            QCOMPARE(title.width(), width - 16 - 208);
            QCOMPARE(header.heightForWidth(width), std::max(title.height(), 44));
        } else {
            QCOMPARE(title, QRect(0, 0, width, title.height()));
            QCOMPARE(first.topLeft(), QPoint(0, title.bottom() + 1 + 16));
            QCOMPARE(header.heightForWidth(width), first.bottom() + 1);
        }
    }

    // With no actions the header is the title block alone, at any width.
    void headerWithoutActionsIsTitleBlock_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 900;
        QTest::newRow("narrow") << 360;
    }
    void headerWithoutActionsIsTitleBlock()
    {
        QFETCH(int, width);
        ListScreenHeader header(theme(), QStringLiteral("Categories"),
                                QStringLiteral("Organize products into a category and, optionally, a sub-category."),
                                {});
        header.show();
        header.resize(width, header.heightForWidth(width));
        QVERIFY(!header.findChild<QWidget *>(QStringLiteral("actions")));
        auto *titleBlock = header.findChild<QWidget *>(QStringLiteral("titleBlock"));
        QCOMPARE(titleBlock->geometry(), QRect(0, 0, width, titleBlock->heightForWidth(width)));
        QCOMPARE(header.heightForWidth(width), titleBlock->heightForWidth(width));
    }

    // Title in headline medium, 4 above the subtitle in body medium.
    void headerTitleBlock()
    {
        ListScreenHeader header(theme(), QStringLiteral("Customers"), QStringLiteral("3 customers"), {});
        header.show();
        header.resize(800, header.heightForWidth(800));
        auto *title = header.findChild<QLabel *>(QStringLiteral("title"));
        auto *subtitle = header.findChild<QLabel *>(QStringLiteral("subtitle"));
        QVERIFY(title && subtitle);
        QCOMPARE(title->text(), QStringLiteral("Customers"));
        QCOMPARE(title->font(), theme().font(AppTheme::HeadlineMedium));
        QCOMPARE(subtitle->font(), theme().font(AppTheme::BodyMedium));
        QCOMPARE(subtitle->geometry().top(), title->geometry().bottom() + 1 + 4);
        QCOMPARE(subtitle->geometry().left(), 0);

        header.setSubtitle(QStringLiteral("4 customers"));
        QCOMPARE(subtitle->text(), QStringLiteral("4 customers"));
    }

    // Many actions on a narrow window wrap onto further lines 8 apart.
    void headerWrapsManyActions()
    {
        const QList<QWidget *> actions = boxes(5, 120, 44);
        ListScreenHeader header(theme(), QStringLiteral("Bills"), QStringLiteral("20 bills"), actions);
        header.show();
        header.resize(300, header.heightForWidth(300));
        const QRect first = rectIn(actions[0], &header);
        QCOMPARE(rectIn(actions[1], &header).topLeft(), first.topLeft() + QPoint(128, 0));
        QCOMPARE(rectIn(actions[2], &header).topLeft(), first.topLeft() + QPoint(0, 52));
        QCOMPARE(rectIn(actions[3], &header).topLeft(), first.topLeft() + QPoint(128, 52));
        QCOMPARE(rectIn(actions[4], &header).topLeft(), first.topLeft() + QPoint(0, 104));
        QCOMPARE(header.heightForWidth(300), rectIn(actions[4], &header).bottom() + 1);
    }

    // A parent layout gives the header the height its width needs, and a resize
    // across the breakpoint moves the actions.
    void headerInsideAPage()
    {
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        auto *add = new QPushButton(QStringLiteral("Add product"));
        auto *header = new ListScreenHeader(theme(), QStringLiteral("Products"), QStringLiteral("12 products"),
                                            {add});
        column->addWidget(header);
        column->addStretch();
        page.resize(800, 500);
        page.show();
        QCOMPARE(header->height(), header->heightForWidth(800));
        QCOMPARE(rectIn(add, header).top(), 0);

        page.resize(500, 500);
        QTRY_COMPARE(header->height(), header->heightForWidth(500));
        QVERIFY(rectIn(add, header).top() > 0);
        QCOMPARE(rectIn(add, header).left(), 0);
    }

    void loadingScreenIsPrimaryWithCentredIndicator()
    {
        LoadingScreen screen(theme());
        screen.resize(400, 300);
        screen.show();
        auto *indicator = screen.findChild<CircularProgressIndicator *>();
        QVERIFY(indicator);
        QCOMPARE(indicator->geometry().center(), screen.rect().center());
        QCOMPARE(indicator->size(), QSize(36, 36));

        const QImage image = screen.grab().toImage();
        QCOMPARE(image.pixelColor(0, 0), QColor(0x2563EB));
        QCOMPARE(image.pixelColor(399, 299), QColor(0x2563EB));
        QCOMPARE(image.pixelColor(200, 60), QColor(0x2563EB));
    }

    // A ring of a button or a field (20 px or less) draws a 2-pixel stroke at its rim; the page's
    // 36 px ring keeps its 4.
    void indicatorStrokeFollowsItsSize_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<double>("innerRadius");
        QTest::newRow("16 in a button") << 16 << 6.0;
        QTest::newRow("20 in a field") << 20 << 8.0;
        QTest::newRow("36 on a page") << 36 << 14.0;
    }

    void indicatorStrokeFollowsItsSize()
    {
        QFETCH(int, side);
        QFETCH(double, innerRadius);
        QWidget host;
        host.setAttribute(Qt::WA_StyledBackground);
        host.setStyleSheet(QStringLiteral("background: white"));
        auto *indicator = new CircularProgressIndicator(Qt::black, &host);
        indicator->setFixedSize(side, side);
        host.resize(side, side);
        host.show();
        const QImage image = indicator->grab().toImage();
        const double dpr = image.devicePixelRatio();
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).lightness() > 200)
                    continue;
                ++painted;
                const double r = std::hypot((x + 0.5) / dpr - side / 2.0, (y + 0.5) / dpr - side / 2.0);
                QVERIFY2(r >= innerRadius - 0.5, qPrintable(QStringLiteral("painted at radius %1").arg(r)));
            }
        }
        QVERIFY(painted > 0);
    }

    // The indicator animates while shown (a white arc that moves) and stops when
    // hidden, so a hidden loading page costs nothing.
    void indicatorAnimatesOnlyWhileShown()
    {
        LoadingScreen screen(theme());
        screen.resize(200, 200);
        auto *indicator = screen.findChild<CircularProgressIndicator *>();
        QVERIFY(!indicator->isAnimating());
        screen.show();
        QVERIFY(indicator->isAnimating());

        const auto whitePixels = [](const QImage &image) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    count += c.red() > 240 && c.green() > 240 && c.blue() > 240;
                }
            return count;
        };
        const QImage before = screen.grab().toImage();
        QVERIFY(whitePixels(before) > 0);
        QTRY_VERIFY(screen.grab().toImage() != before);

        screen.hide();
        QVERIFY(!indicator->isAnimating());
    }

    void aPageIsHeardByItsTitleAsItOpens_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("settled");
        QTest::addColumn<QStringList>("heardAtOpening");
        QTest::addColumn<QStringList>("heardOnceSettled");
        // A page whose title is known: heard as it opens (only "Back" was heard).
        QTest::newRow("known title") << QStringLiteral("New Delivery Challan") << QString()
                                     << QStringList{"New Delivery Challan"} << QStringList();
        // A bill's page: its stand-in "Bill" is not heard, its number is once it came.
        QTest::newRow("title with its record") << QStringLiteral("Bill") << QStringLiteral("INV-000018")
                                               << QStringList() << QStringList{"INV-000018"};
        // The record could not be read: the stand-in is the page's word after all.
        QTest::newRow("record that failed") << QStringLiteral("Bill") << QStringLiteral("Bill") << QStringList()
                                            << QStringList{"Bill"};
    }

    // Each page pushed is heard once in its own words, whoever has the focus; uncovered again by a
    // page over it closing, it is not heard again.
    void aPageIsHeardByItsTitleAsItOpens()
    {
        QFETCH(QString, opened);
        QFETCH(QString, settled);
        QFETCH(QStringList, heardAtOpening);
        QFETCH(QStringList, heardOnceSettled);
        const auto notifications = [](const AccessibilityRecorder &heard) {
            QStringList names;
            for (const HeardEvent &event : heard.events(QAccessible::ObjectShow)) {
                if (event.role == QAccessible::Notification)
                    names << event.name;
            }
            return names;
        };
        ManualClock clock;
        MainWindow window{clock};
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        AccessibilityRecorder heard;
        auto *page = new TitledPage(opened, new QPushButton(QStringLiteral("Edit")));
        if (!settled.isEmpty())
            page->setTitle(opened, TitledPage::TitleState::Awaited);
        (void)window.navigator()->push(page);
        QTRY_VERIFY(page->isVisible());
        QCoreApplication::processEvents();
        QVERIFY2(notifications(heard) == heardAtOpening, qPrintable(heard.transcript()));

        heard.clear();
        if (!settled.isEmpty())
            page->setTitle(settled);
        // Set again as a page refreshes: nothing new.
        page->setTitle(page->title());
        QCoreApplication::processEvents();
        QVERIFY2(notifications(heard) == heardOnceSettled, qPrintable(heard.transcript()));

        heard.clear();
        (void)window.navigator()->push(new TitledPage(QStringLiteral("Invoice preview"), new QWidget));
        QTRY_VERIFY(!page->isVisible());
        QVERIFY(window.navigator()->pop());
        QTRY_VERIFY(page->isVisible());
        QCoreApplication::processEvents();
        QVERIFY2(notifications(heard) == QStringList{"Invoice preview"}, qPrintable(heard.transcript()));
        QCOMPARE(page->title(), settled.isEmpty() ? opened : settled);
    }
};

TESSALY_TEST(LayoutTest)
#include "test_layout.moc"
