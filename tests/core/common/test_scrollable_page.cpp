#include "core/common/scrollable_page.h"
#include "support/test_main.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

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
};

TESSALY_TEST_MAIN(ScrollablePageTest)
#include "test_scrollable_page.moc"
