#include "heard_forms_test.h"

#include "forms_fixture.h"

#include "support/accessibility_recorder.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

// The words each alert was shown with, in order.
QStringList alerts(const AccessibilityRecorder &heard)
{
    QStringList out;
    for (const HeardEvent &e : heard.events(QAccessible::ObjectShow)) {
        if (e.role == QAccessible::AlertMessage)
            out << e.name;
    }
    return out;
}

// Types into the fields of form, by object name, in order.
void fill(QWidget *form, const QList<std::pair<QString, QString>> &entries)
{
    for (const auto &[name, text] : entries) {
        QWidget *field = FormsFixture::field(form, name);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, text);
    }
}

QAbstractButton *button(QWidget *form, const QString &name)
{
    auto *found = form->findChild<QAbstractButton *>(name);
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("No button ") + name), __FILE__, __LINE__);
    return found;
}

} // namespace

// A refusal on a form dialog or an entry page is heard in its own words as it appears, as an
// alert, whatever has the focus: the error line under a dialog's fields, a field's own message
// (the caret goes to that field, which carries it too), an entry page's message above Save.
// Before, the bill's and the stock adjustment's refusals showed with nothing heard, the focus
// left on a button that had done nothing.
void HeardFormsTest::refusalIsHeardAsAnAlert_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("typed"); // field name, text, field name, text…
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("focusedField"); // the field the caret goes to; empty: it stays
    QTest::newRow("payment-in without an amount")
        << "payment-in" << QStringList() << "saveButton" << "Enter a valid amount." << "";
    QTest::newRow("expense amount not a number")
        << "expense" << QStringList{"expenseAmountField", "abc"} << "saveButton" << "Enter a number"
        << "expenseAmountField";
    QTest::newRow("stock change not a number")
        << "stock adjustment" << QStringList{"changeField", "abc", "reasonField", "Recount"} << "applyButton"
        << "Number" << "changeField";
    QTest::newRow("bill with a return")
        << "bill with a return" << QStringList{"editReasonField", "Wrong rate"} << "submitBillButton"
        << "This bill has returns and can no longer be edited." << "";
    QTest::newRow("delivery challan without a line")
        << "delivery challan" << QStringList() << "saveChallanButton" << "Add at least one product before saving."
        << "";
    QTest::newRow("purchase without a supplier")
        << "purchase" << QStringList() << "savePurchase" << "Enter the supplier's name." << "";
}

void HeardFormsTest::refusalIsHeardAsAnAlert()
{
    QFETCH(QString, form);
    QFETCH(QStringList, typed);
    QFETCH(QString, press);
    QFETCH(QString, refusal);
    QFETCH(QString, focusedField);
    FormsFixture f;
    QWidget *content = f.open(form);
    QVERIFY(content);
    QList<std::pair<QString, QString>> entries;
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
        entries.append({typed.at(i), typed.at(i + 1)});
    fill(content, entries);
    QAbstractButton *pressed = button(content, press);
    // Once the page has what it loads (a busy button takes no press).
    QTRY_VERIFY(pressed->isEnabled());
    pressed->setFocus(Qt::TabFocusReason);
    AccessibilityRecorder heard;
    pressed->click();
    QTRY_VERIFY2(alerts(heard).contains(refusal), qPrintable(heard.transcript()));
    QVERIFY(heard.suspects().isEmpty());
    if (!focusedField.isEmpty()) {
        QWidget *field = FormsFixture::field(content, focusedField);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->accessibleDescription(), refusal);
    }
}

// Each save is heard once, in its own words, once the form has gone (or, on a sheet that stays,
// once its list shows what was saved): a product saved, an edited bill saved, a stock adjustment
// with the stock it leaves.
void HeardFormsTest::aSaveIsHeardOnce_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("said"); // a regular expression: figures come from the demo store
    QTest::newRow("product") << "product"
                             << QStringList{"nameField", "Jaggery 1kg", "purchasePriceField", "40",
                                            "sellingPriceField", "50"}
                             << "saveButton" << "^Product saved\\.$";
    QTest::newRow("bill edit") << "bill edit" << QStringList{"editReasonField", "Spelling"} << "submitBillButton"
                               << "^Bill INV-\\d+ saved\\.$";
    QTest::newRow("stock adjustment") << "stock adjustment" << QStringList{"changeField", "-3", "reasonField", "Damaged"}
                                      << "applyButton" << "^Stock adjusted: -3\\.00 \\(now [0-9.]+\\)\\.$";
}

void HeardFormsTest::aSaveIsHeardOnce()
{
    QFETCH(QString, form);
    QFETCH(QStringList, typed);
    QFETCH(QString, press);
    QFETCH(QString, said);
    FormsFixture f;
    QWidget *content = f.open(form);
    QVERIFY(content);
    QList<std::pair<QString, QString>> entries;
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
        entries.append({typed.at(i), typed.at(i + 1)});
    fill(content, entries);
    QTRY_VERIFY(button(content, press)->isEnabled());
    AccessibilityRecorder heard;
    button(content, press)->click();
    const QRegularExpression words(said);
    const auto times = [&heard, &words] {
        qsizetype n = 0;
        for (const QString &line : heard.spoken()) {
            if (line.startsWith(QStringLiteral("shown: ")) && words.match(line.mid(7)).hasMatch())
                ++n;
        }
        return n;
    };
    QTRY_VERIFY2(times() >= 1, qPrintable(heard.transcript()));
    // Whatever the save set off has run by the time its form has settled.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY2(times() == 1, qPrintable(heard.transcript()));
}

// Help the screen shows beside a field is heard with that field, as its description: the due a
// payment settles, what an empty amount of a conversion records, which way a stock change goes.
void HeardFormsTest::helpIsHeardWithItsField_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("description"); // a regular expression
    QTest::newRow("bill payment") << "bill payment" << "settlementAmount" << "^Outstanding due: ₹500\\.00$";
    QTest::newRow("stock change") << "stock adjustment" << "changeField"
                                  << "^Positive to increase stock, negative to decrease";
    QTest::newRow("challan conversion amount")
        << "challan conversion" << "amountPaidField" << "^No payment will be recorded";
}

void HeardFormsTest::helpIsHeardWithItsField()
{
    QFETCH(QString, form);
    QFETCH(QString, field);
    QFETCH(QString, description);
    FormsFixture f;
    QWidget *content = f.open(form);
    QVERIFY(content);
    QWidget *target = FormsFixture::field(content, field);
    QVERIFY2(QRegularExpression(description).match(target->accessibleDescription()).hasMatch(),
             qPrintable(target->accessibleDescription()));
}

TESSALY_TEST(HeardFormsTest)
