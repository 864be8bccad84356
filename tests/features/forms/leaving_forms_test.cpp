#include "leaving_forms_test.h"

#include "forms_fixture.h"

#include "support/test_main.h"
#include "platform/ui/main_window.h"
#include "ui/widgets/confirm_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// The title of the question on top, or empty when none is.
QString question(FormsFixture &f)
{
    auto *dialog = qobject_cast<ConfirmDialog *>(f.top());
    return dialog ? dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text() : QString();
}

// Types text into field by keys, the caret put there first.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, text);
}

} // namespace

// Escape on a page or form dialog that holds something entered asks before throwing it away, on
// every one of them: Cancel keeps the form with what was typed and the caret back in the field,
// Discard closes it. With nothing entered, or what was typed taken back, it closes at once: what
// counts is what the form holds against what it opened with, not whether a key was pressed.
void LeavingFormsTest::escapeAsksOnlyWhenSomethingIsEntered_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("asked");
    const QString changes = QStringLiteral("Discard your changes to this bill?");
    const QString entered = QStringLiteral("Discard what you entered?");
    QTest::newRow("bill edit, untouched") << "bill edit" << "" << "" << "";
    QTest::newRow("bill edit, notes typed") << "bill edit" << "notesField" << "Deliver by 6" << changes;
    QTest::newRow("bill edit, reason typed") << "bill edit" << "editReasonField" << "typo" << changes;
    QTest::newRow("bill edit, typed and taken back") << "bill edit" << "notesField" << "x\b" << "";
    QTest::newRow("delivery challan, untouched") << "delivery challan" << "" << "" << "";
    QTest::newRow("delivery challan, notes typed")
        << "delivery challan" << "challanNotesField" << "Gate 2" << "Discard this draft delivery challan?";
    QTest::newRow("challan conversion, untouched") << "challan conversion" << "" << "" << "";
    QTest::newRow("challan conversion, discount typed")
        << "challan conversion" << "billDiscountField" << "5" << "Discard this draft bill?";
    QTest::newRow("quotation, notes typed") << "quotation" << "notesField" << "Valid a week" << "Discard this draft quotation?";
    QTest::newRow("purchase, untouched") << "purchase" << "" << "" << "";
    QTest::newRow("purchase, notes typed") << "purchase" << "notes" << "Crate 4" << "Discard this draft purchase?";
    QTest::newRow("purchase order, notes typed")
        << "purchase order" << "notes" << "Urgent" << "Discard this draft purchase order?";
    QTest::newRow("product, untouched") << "product" << "" << "" << "";
    QTest::newRow("product, name typed") << "product" << "nameField" << "Jaggery 1kg" << entered;
    QTest::newRow("customer, name typed") << "customer" << "nameField" << "Meena Traders" << entered;
    QTest::newRow("customer, typed and taken back") << "customer" << "nameField" << "M\b" << "";
    QTest::newRow("expense, untouched") << "expense" << "" << "" << "";
    QTest::newRow("expense, amount typed") << "expense" << "expenseAmountField" << "250" << entered;
    QTest::newRow("payment-in, amount typed") << "payment-in" << "paymentAmountField" << "500" << entered;
    QTest::newRow("cash account, name typed") << "cash account" << "accountNameField" << "Counter 2" << entered;
    QTest::newRow("account entry, amount typed") << "account entry" << "amountField" << "100" << entered;
    QTest::newRow("stock adjustment, untouched") << "stock adjustment" << "" << "" << "";
    QTest::newRow("stock adjustment, change typed") << "stock adjustment" << "changeField" << "-3" << entered;
    QTest::newRow("bill payment, as it opened") << "bill payment" << "" << "" << "";
    QTest::newRow("bill payment, note typed") << "bill payment" << "paymentNote" << "UPI" << entered;
}

void LeavingFormsTest::escapeAsksOnlyWhenSomethingIsEntered()
{
    QFETCH(QString, form);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, asked);
    FormsFixture f;
    QWidget *content = f.open(form);
    QVERIFY(content);
    QWidget *target = QApplication::focusWidget();
    if (!field.isEmpty()) {
        target = FormsFixture::field(content, field);
        typeInto(target, typed);
    }
    const QString kept = field.isEmpty() ? QString() : FormsFixture::textOf(target);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    if (asked.isEmpty()) {
        QTRY_COMPARE(f.navigator()->routeCount(), 1);
        return;
    }
    QTRY_COMPARE(question(f), asked);
    // Cancel: the form stays as it was, the caret where it was.
    qobject_cast<ConfirmDialog *>(f.top())->cancelButton()->click();
    QTRY_COMPARE(f.top(), content);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QCOMPARE(FormsFixture::textOf(target), kept);

    // Discard: it closes with nothing saved.
    QTest::keyClick(target, Qt::Key_Escape);
    QTRY_COMPARE(question(f), asked);
    qobject_cast<ConfirmDialog *>(f.top())->confirmButton()->click();
    QTRY_COMPARE(f.navigator()->routeCount(), 1);
}

// Back on a page asks as Escape does.
void LeavingFormsTest::backOnAnEditedPageAsks()
{
    FormsFixture f;
    QWidget *page = f.open(QStringLiteral("bill edit"));
    QWidget *notes = FormsFixture::field(page, QStringLiteral("notesField"));
    notes->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(notes, QStringLiteral("Call first"));
    page->findChild<QToolButton *>(QStringLiteral("pageBack"))->click();
    QTRY_COMPARE(question(f), QStringLiteral("Discard your changes to this bill?"));
    qobject_cast<ConfirmDialog *>(f.top())->confirmButton()->click();
    QTRY_COMPARE(f.navigator()->routeCount(), 1);
}

// Closing the window (its close button, Alt+F4, the desktop logging off) asks as Escape does:
// Cancel keeps the window and the form with what was typed, Discard closes it. With nothing
// entered it closes at once.
void LeavingFormsTest::closingTheWindowAsksAsEscapeDoes_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("asked");
    QTest::newRow("purchase, untouched") << "purchase" << "" << "" << "";
    QTest::newRow("purchase, notes typed") << "purchase" << "notes" << "Konkan Spices, MDH" << "Discard this draft purchase?";
    QTest::newRow("bill edit, reason typed") << "bill edit" << "editReasonField" << "typo"
                                             << "Discard your changes to this bill?";
    QTest::newRow("customer, untouched") << "customer" << "" << "" << "";
    QTest::newRow("customer, name typed") << "customer" << "nameField" << "Meena Traders" << "Discard what you entered?";
}

void LeavingFormsTest::closingTheWindowAsksAsEscapeDoes()
{
    QFETCH(QString, form);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, asked);
    FormsFixture f;
    QWidget *content = f.open(form);
    QVERIFY(content);
    QWidget *target = nullptr;
    if (!field.isEmpty()) {
        target = FormsFixture::field(content, field);
        typeInto(target, typed);
    }
    MainWindow &window = f.session.window;
    if (asked.isEmpty()) {
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        return;
    }
    QVERIFY(!window.close());
    QTRY_COMPARE(question(f), asked);
    QVERIFY(window.isVisible());
    // A second press while the question is open asks nothing more.
    QVERIFY(!window.close());
    qobject_cast<ConfirmDialog *>(f.top())->cancelButton()->click();
    QTRY_COMPARE(f.top(), content);
    QCOMPARE(FormsFixture::textOf(target), typed);
    QVERIFY(window.isVisible());

    // The answer reaches the window from the event loop, as it does before the next press.
    QCoreApplication::processEvents();
    QVERIFY(!window.close());
    QTRY_COMPARE(question(f), asked);
    qobject_cast<ConfirmDialog *>(f.top())->confirmButton()->click();
    QTRY_VERIFY(!window.isVisible());
}

TESSALY_TEST(LeavingFormsTest)
