#include "ui/widgets/scrollable_page.h"
#include "support/test_main.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Content that would like more room than a form column gives.
class WideBlock : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {800, 100}; }
};

} // namespace

class ScrollablePageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // A page's content must stay reachable in a small window: it scrolls when taller than the
    // page, follows the page's width, and draws no frame of its own.
    void scrollsOnlyWhenTaller_data()
    {
        QTest::addColumn<int>("contentHeight");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("fits") << 200 << false;
        QTest::newRow("exactly the page") << 300 << false;
        QTest::newRow("taller than the page") << 900 << true;
    }

    void scrollsOnlyWhenTaller()
    {
        QFETCH(int, contentHeight);
        QFETCH(bool, scrolls);
        QWidget page;
        page.resize(400, 300);
        QWidget *content = makeScrollablePage(&page);
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *block = new QWidget(content);
        block->setMinimumHeight(contentHeight);
        layout->addWidget(block);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        auto *scroll = page.findChild<QScrollArea *>();
        QVERIFY(scroll);
        QCOMPARE(scroll->widget(), content);
        QCOMPARE(scroll->geometry(), page.rect());
        QCOMPARE(scroll->frameShape(), QFrame::NoFrame);
        QTRY_COMPARE(content->width(), scroll->viewport()->width());
        QCOMPARE(scroll->verticalScrollBar()->maximum() > 0, scrolls);
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        if (scrolls) {
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QCOMPARE(content->mapTo(&page, QPoint(0, content->height())).y(), scroll->viewport()->height());
        }
    }

    // A form's column keeps its reading width on a wide window and stays in the middle; on a
    // narrow one it takes what is left inside the margins.
    void centredColumnKeepsItsWidth_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<int>("columnWidth");
        QTest::newRow("wide") << 1000 << 420;
        QTest::newRow("narrow") << 300 << 252;
    }

    void centredColumnKeepsItsWidth()
    {
        QFETCH(int, pageWidth);
        QFETCH(int, columnWidth);
        QWidget page;
        page.resize(pageWidth, 600);
        QWidget *column = makeCentredScrollableColumn(&page, 420);
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new WideBlock(column));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QTRY_COMPARE(column->width(), columnWidth);
        const QRect onPage(column->mapTo(&page, QPoint(0, 0)), column->size());
        QVERIFY2(qAbs(onPage.left() - (pageWidth - onPage.right() - 1)) <= 1, "the column is centred");
        QVERIFY2(qAbs(onPage.top() - (600 - onPage.bottom() - 1)) <= 1, "the column is centred vertically");
    }
};

TESSALY_TEST(ScrollablePageTest)
#include "test_scrollable_page.moc"
