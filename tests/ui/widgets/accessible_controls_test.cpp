#include "accessible_controls_test.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/literal_text.h"
#include "ui/widgets/search_field.h"
#include "ui/widgets/segmented_button.h"
#include "support/accessibility_recorder.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

QString accessibleNameOf(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// What a button draws: the style's text with its mnemonic markers resolved.
QString drawnText(const QAbstractButton &button)
{
    QString shown = button.text();
    return shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

void AccessibleControlsTest::initTestCase()
{
    AppTheme::light().apply(*qApp);
}

// An "&" in a fixed text or in data reaches the screen, the screen reader and the size as itself,
// and binds no Alt key.
void AccessibleControlsTest::ampersandsShowAsThemselves_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a button's own words") << QStringLiteral("Sort & filter");
    QTest::newRow("a category from data") << QStringLiteral("Tea&snacks");
    QTest::newRow("two of them") << QStringLiteral("Sale & Purchase by Category & Item");
    QTest::newRow("at the end") << QStringLiteral("Salt &");
    QTest::newRow("none") << QStringLiteral("Add expense");
}

void AccessibleControlsTest::ampersandsShowAsThemselves()
{
    QFETCH(QString, text);
    QWidget host;
    auto *column = new QVBoxLayout(&host);
    auto *button = new QPushButton(literalText(text), &host);
    auto *box = new QCheckBox(literalText(text), &host);
    auto *busy = new BusyButton(text, Qt::white, &host);
    column->addWidget(button);
    column->addWidget(box);
    column->addWidget(busy);
    host.show();
    for (QAbstractButton *control : {static_cast<QAbstractButton *>(button), static_cast<QAbstractButton *>(box),
                                     static_cast<QAbstractButton *>(busy)}) {
        QCOMPARE(drawnText(*control), text);
        QCOMPARE(accessibleNameOf(control), text);
        QVERIFY2(control->shortcut().isEmpty(), qPrintable(control->shortcut().toString()));
    }
    // The "&" takes room: the label is as wide as the whole text.
    QVERIFY(button->sizeHint().width() >= button->fontMetrics().horizontalAdvance(text));
}

// A busy button shows a spinner instead of its label, and a screen reader still hears the label,
// at every moment: no name change on the way in or out of busy says anything else (a name
// cleared for a moment was heard as a button named ""); a name its owner gave it stays.
void AccessibleControlsTest::busyButtonKeepsItsName_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("ownName");
    QTest::newRow("label") << QStringLiteral("Complete Bill") << QString();
    QTest::newRow("label with &") << QStringLiteral("Create & add") << QString();
    QTest::newRow("own name") << QStringLiteral("Save") << QStringLiteral("Save the customer");
}

void AccessibleControlsTest::busyButtonKeepsItsName()
{
    QFETCH(QString, label);
    QFETCH(QString, ownName);
    BusyButton button(label, Qt::white);
    if (!ownName.isEmpty())
        button.setAccessibleName(ownName);
    const QString name = ownName.isEmpty() ? label : ownName;
    QCOMPARE(accessibleNameOf(&button), name);
    AccessibilityRecorder heard;
    button.setBusy(true);
    QCOMPARE(accessibleNameOf(&button), name);
    button.setBusy(false);
    QCOMPARE(accessibleNameOf(&button), name);
    for (const HeardEvent &event : heard.events(QAccessible::NameChanged))
        QCOMPARE(event.name, name);
    QCOMPARE(button.accessibleName(), ownName);
    QCOMPARE(drawnText(button), label);
}

// The magnifier of a search field (or the scanner of the barcode field) is drawn, not a nameless
// button; the field has a name and the icon sits on the text's centre line, clear of the text.
void AccessibleControlsTest::searchFieldIconIsPaintedOnTheTextLine_data()
{
    QTest::addColumn<QString>("icon");
    QTest::newRow("magnifier") << QString();
    QTest::newRow("scanner") << QStringLiteral("qr_code_scanner");
}

void AccessibleControlsTest::searchFieldIconIsPaintedOnTheTextLine()
{
    QFETCH(QString, icon);
    QWidget host;
    auto *column = new QVBoxLayout(&host);
    auto *field = new SearchField(AppTheme::current(), QStringLiteral("Search by name or SKU"),
                                  QStringLiteral("productSearch"), &host);
    if (!icon.isEmpty())
        field->setIcon(AppIcons::icon(icon, AppTheme::current().colors().mutedText));
    column->addWidget(field);
    host.resize(400, 100);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QTest::keyClicks(field, QStringLiteral("atta"));
    QVERIFY(field->findChildren<QAbstractButton *>().isEmpty());
    QCOMPARE(accessibleNameOf(field), QStringLiteral("Search by name or SKU"));
    QCOMPARE(field->objectName(), QStringLiteral("productSearch"));
    const QRect iconBox = field->iconRect();
    const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(qAbs(iconBox.center().y() - caret.center().y()) <= 1,
             qPrintable(QStringLiteral("icon %1, text %2").arg(iconBox.center().y()).arg(caret.center().y())));
    field->setCursorPosition(0);
    QVERIFY(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() > iconBox.right());
    QVERIFY(field->rect().contains(iconBox));
    // The icon is drawn: the middle of its box is not the plain field colour.
    const QImage shot = field->grab().toImage();
    bool inked = false;
    for (int x = iconBox.left(); x <= iconBox.right() && !inked; ++x)
        inked = shot.pixelColor(x, iconBox.center().y()) != shot.pixelColor(field->width() - 20, iconBox.center().y());
    QVERIFY(inked);
}

// A segmented control keeps the name its owner gave it whatever is picked; its value is the
// choice, and each segment is a radio button a screen reader can read and press.
void AccessibleControlsTest::segmentedButtonOffersItsChoices()
{
    SegmentedButton modes(AppTheme::current(),
                          {QStringLiteral("With GST"), QStringLiteral("Without GST"), QStringLiteral("Reverse GST")});
    modes.setAccessibleName(QStringLiteral("Tax mode"));
    modes.setSegmentEnabled(2, false);
    modes.show();
    QVERIFY(QTest::qWaitForWindowExposed(&modes));
    QSignalSpy picked(&modes, &SegmentedButton::segmentPicked);
    QAccessibleInterface *group = QAccessible::queryAccessibleInterface(&modes);
    QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Tax mode"));
    QCOMPARE(group->text(QAccessible::Value), QStringLiteral("With GST"));
    QCOMPARE(group->childCount(), 3);
    QStringList names;
    for (int i = 0; i < group->childCount(); ++i) {
        QAccessibleInterface *segment = group->child(i);
        QCOMPARE(segment->role(), QAccessible::RadioButton);
        QCOMPARE(segment->parent(), group);
        QCOMPARE(group->indexOfChild(segment), i);
        QCOMPARE(segment->state().checked, i == 0);
        QCOMPARE(segment->state().disabled, i == 2);
        names << segment->text(QAccessible::Name);
    }
    QCOMPARE(names, modes.labels());

    group->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.at(0).at(0).toInt(), 1);
    QVERIFY(group->child(1)->state().checked);
    QVERIFY(!group->child(0)->state().checked);
    QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Tax mode"));
    QCOMPARE(group->text(QAccessible::Value), QStringLiteral("Without GST"));

    // A disabled segment cannot be pressed; a choice from the owner's state changes the value.
    group->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(picked.count(), 1);
    modes.setSelectedIndex(0);
    QCOMPARE(group->text(QAccessible::Value), QStringLiteral("With GST"));
    QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Tax mode"));

}

// A Linux screen reader reads no value of a group: reached by Tab, the control is heard once, as
// its chosen segment, a checked radio button of the named group; an arrow moves the focus with
// the choice, heard once again; Shift+Tab from what follows lands on the choice too.
void AccessibleControlsTest::segmentedButtonIsHeardAsItsChoice()
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    column->addWidget(before);
    auto *modes = new SegmentedButton(AppTheme::current(), {QStringLiteral("With GST"), QStringLiteral("Without GST")}, &window);
    modes->setAccessibleName(QStringLiteral("Tax mode"));
    column->addWidget(modes);
    auto *after = new QPushButton(QStringLiteral("After"), &window);
    column->addWidget(after);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QAccessibleInterface *group = QAccessible::queryAccessibleInterface(modes);
    before->setFocus(Qt::TabFocusReason);

    AccessibilityRecorder heard;
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(modes->hasFocus());
    QVERIFY2(heard.focusNames() == QStringList{QStringLiteral("With GST")}, qPrintable(heard.transcript()));
    const HeardEvent onChoice = heard.focusMoves().constFirst();
    QCOMPARE(onChoice.role, QAccessible::RadioButton);
    QVERIFY(onChoice.state.checked);
    QCOMPARE(group->indexOfChild(QAccessible::queryAccessibleInterface(onChoice.object)), 0);
    QVERIFY(heard.suspects().isEmpty());

    heard.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(modes->selectedIndex(), 1);
    QVERIFY2(heard.focusNames() == QStringList{QStringLiteral("Without GST")}, qPrintable(heard.transcript()));
    QVERIFY(group->child(1)->state().focused);
    QVERIFY(!group->child(0)->state().focused);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    heard.clear();
    QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(modes->hasFocus());
    QVERIFY2(heard.focusNames() == QStringList{QStringLiteral("Without GST")}, qPrintable(heard.transcript()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), before);
}

// A combo box is named by its label, whatever it holds; what it holds is its value, and where a
// Linux screen reader looks for it, which carries no value: its text.
void AccessibleControlsTest::comboBoxKeepsItsLabel_data()
{
    QTest::addColumn<QString>("ownName");
    QTest::addColumn<QString>("buddy");
    QTest::addColumn<bool>("editable");
    QTest::newRow("own name") << QStringLiteral("Applies to") << QString() << false;
    QTest::newRow("label beside it") << QString() << QStringLiteral("Category") << false;
    QTest::newRow("editable") << QStringLiteral("Code") << QString() << true;
}

void AccessibleControlsTest::comboBoxKeepsItsLabel()
{
    QFETCH(QString, ownName);
    QFETCH(QString, buddy);
    QFETCH(bool, editable);
    QWidget host;
    auto *column = new QVBoxLayout(&host);
    auto *combo = new QComboBox(&host);
    combo->addItems({QStringLiteral("All products"), QStringLiteral("Snacks"), QStringLiteral("Tea & coffee")});
    combo->setEditable(editable);
    if (!ownName.isEmpty())
        combo->setAccessibleName(ownName);
    if (!buddy.isEmpty()) {
        auto *label = new QLabel(buddy, &host);
        label->setBuddy(combo);
        column->addWidget(label);
    }
    column->addWidget(combo);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QString label = ownName.isEmpty() ? buddy : ownName;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(combo);
    QCOMPARE(face->role(), QAccessible::ComboBox);
    QCOMPARE(face->text(QAccessible::Name), label);
    QCOMPARE(face->text(QAccessible::Value), QStringLiteral("All products"));
    for (int choice : {1, 2}) {
        combo->setCurrentIndex(choice);
        QCOMPARE(face->text(QAccessible::Name), label);
        QCOMPARE(face->text(QAccessible::Value), combo->itemText(choice));
        QAccessibleTextInterface *text = face->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), combo->itemText(choice));
    }
    QCOMPARE(face->childCount(), editable ? 2 : 1);
    QCOMPARE(face->child(0)->object(), combo->view());
    QVERIFY(!face->state().expanded);
    face->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY(combo->view()->isVisible());
    QVERIFY(face->state().expanded);
    combo->hidePopup();
}

namespace {

// Reads every part of the tree below face, as a screen reader does when a window appears.
void readWholeTree(QAccessibleInterface *face, int depth = 0)
{
    if (!face || depth > 12)
        return;
    (void)face->text(QAccessible::Name);
    (void)face->state();
    (void)face->rect();
    for (int i = 0; i < face->childCount(); ++i)
        readWholeTree(face->child(i), depth + 1);
}

} // namespace

// The list of a closed combo box sends nothing: not when a screen reader reads the window, not while
// another field takes typing, not when the choice or the choices change. Its items spoke, heard as
// focus moving to "Cash" while the user typed elsewhere.
void AccessibleControlsTest::closedComboBoxListSendsNothing()
{
    QWidget host;
    auto *column = new QVBoxLayout(&host);
    auto *name = new QLineEdit(&host);
    name->setAccessibleName(QStringLiteral("Name"));
    column->addWidget(name);
    auto *account = new QComboBox(&host);
    account->setAccessibleName(QStringLiteral("Account"));
    account->addItems({QStringLiteral("None (fully due)"), QStringLiteral("Cash"), QStringLiteral("HDFC Current Account")});
    account->setCurrentIndex(1);
    column->addWidget(account);
    auto *code = new QComboBox(&host);
    code->setAccessibleName(QStringLiteral("Code"));
    code->setEditable(true);
    code->addItems({QStringLiteral("GST 5%"), QStringLiteral("GST 12%")});
    column->addWidget(code);
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    code->setFocus();
    QTRY_VERIFY(code->lineEdit()->hasFocus());

    AccessibilityRecorder recorder;
    readWholeTree(QAccessible::queryAccessibleInterface(&host));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Kulkarni"));
    account->setCurrentIndex(2);
    code->setCurrentIndex(1);
    // The choices replaced, as a form does when its accounts load again.
    account->clear();
    account->addItems({QStringLiteral("None (fully due)"), QStringLiteral("Cash")});
    account->setCurrentIndex(1);
    readWholeTree(QAccessible::queryAccessibleInterface(&host));
    QTest::keyClicks(name, QStringLiteral(" Traders"));

    for (const HeardEvent &event : recorder.events()) {
        const bool fromList = event.object == account->view() || event.object == code->view()
                              || event.role == QAccessible::ListItem || event.role == QAccessible::Cell;
        QVERIFY2(!fromList, qPrintable(recorder.transcript()));
    }
    QCOMPARE(recorder.focusNames(), QStringList{QStringLiteral("Name")});
    // The combo box alone carries its choice.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(account);
    QCOMPARE(face->text(QAccessible::Value), QStringLiteral("Cash"));
    QCOMPARE(face->textInterface()->text(0, -1), QStringLiteral("Cash"));
}

// A screen reader counts a scroll area's parts and then asks for them one by one; when a scroll
// bar hides in between (the list inside shrank), the part it counted last is no longer there and
// must come back as nothing, not as whatever lies past the list: that read crashed the app.
void AccessibleControlsTest::scrollAreaAnswersOnlyItsShownParts()
{
    QScrollArea area;
    area.setWidgetResizable(true);
    auto *content = new QWidget;
    content->setMinimumHeight(600);
    area.setWidget(content);
    area.resize(240, 160);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QTRY_VERIFY(area.verticalScrollBar()->isVisible());
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&area);
    QCOMPARE(face->childCount(), 2);
    QCOMPARE(face->child(0)->object(), area.viewport());
    QAccessibleInterface *bar = face->child(1);
    QCOMPARE(bar->object(), area.verticalScrollBar()->parentWidget());
    QCOMPARE(face->indexOfChild(bar), 1);

    content->setMinimumHeight(40);
    QTRY_VERIFY(!area.verticalScrollBar()->isVisible());
    QCOMPARE(face->child(1), nullptr);
    QCOMPARE(face->childCount(), 1);
    QCOMPARE(face->indexOfChild(bar), -1);
    QCOMPARE(face->child(-1), nullptr);
}

TESSALY_TEST(AccessibleControlsTest)
