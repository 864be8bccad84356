/*
 * Exercises the units and tax cards of the settings page, with their dialogs, against a test
 * server. Lists the page loads at the start are staged through the fixture's setup callback;
 * replies to later additions and deletions are staged on f.server before the click that needs
 * them. The helpers find dialogs under the session's navigator and pick recorded requests by
 * method, so a test can check both what is shown and what was sent. Dialogs open, close and
 * receive refusals asynchronously, so the tests wait for them before reading on or counting
 * requests.
 */
#include "units_tax_test.h"

#include "features/settings/name_entry_dialog.h"
#include "features/settings/removable_chip.h"
#include "features/settings/tax_rule_dialog.h"
#include "features/settings/tax_rule_tile.h"
#include "settings_fixture.h"
#include "support/test_main.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/keyboard_search_dropdown.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace {

const QByteArray twoUnits = R"([{"id":"u1","name":"pcs"},{"id":"u2","name":"kg"}])";
const QByteArray sweetsGroups = R"([{"id":"g1","name":"Sweets"},{"id":"g2","name":"Gold"}])";
// Snacks sits inside Food, so a rule on c2 needs both levels for its text, "Food > Snacks".
const QByteArray foodTree = R"([{"id":"c1","name":"Food","parentId":null,"children":[)"
                            R"({"id":"c2","name":"Snacks","parentId":"c1","children":[]}]}])";

// A rule object with the given id and fields; the targets and the label may be left out.
QByteArray ruleJson(const QByteArray &id, const QByteArray &fields)
{
    // The fields come without braces and must not be empty, because a comma always follows the id:
    // "r1" and "scope":"CESS" give {"id":"r1","scope":"CESS"}.
    return R"({"id":")" + id + R"(",)" + fields + "}";
}

// A page of products holding Tea alone, so a search in the rule dialog has a single match to
// offer.
QByteArray teaPage()
{
    return R"({"items":[{"id":"p_tea","name":"Tea","sku":null,"hsnSacCode":null,"categoryId":null,"unitId":null,)"
           R"("taxGroupId":null,"purchasePrice":1,"sellingPrice":2,"stockQty":3,"lowStockThreshold":null,)"
           R"("isActive":true,"isLowStock":false,"isNegativeStock":false,"barcode":null}],"total":1})";
}

// Lists the unit chips in child order and skips hidden ones, because a chip just made is already a
// child of the page before it shows.
QStringList unitChipNames(const SettingsFixture &f)
{
    QStringList names;
    for (RemovableChip *chip : f.screen->findChildren<RemovableChip *>(QStringLiteral("unitChip"))) {
        if (chip->isVisibleTo(f.screen))
            names << chip->name();
    }
    return names;
}

// Picks the requests of one method in the order they were recorded, whatever their path. The
// result is a copy, so it has to be asked for again after further clicks.
QList<RecordedRequest> sentWith(const SettingsFixture &f, const QString &method)
{
    QList<RecordedRequest> sent;
    for (const RecordedRequest &request : f.server.requests()) {
        if (request.method == method)
            sent << request;
    }
    return sent;
}

// Runs the event loop until a T of this object name exists under the navigator. On a timeout it
// records a failure, but that cannot leave the calling test, so it returns null and callers follow
// with QVERIFY. A null QString matches a T of whatever name.
template <typename T>
T *openedDialog(const SettingsFixture &f, const QString &name)
{
    T *dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = f.session->navigator()->findChild<T *>(name)) != nullptr; }))
        QTest::qFail(qPrintable(QStringLiteral("no dialog %1 opened").arg(name)), __FILE__, __LINE__);
    return dialog;
}

// Waits until the dialog is no longer among the navigator's children; being hidden is not enough,
// as findChild finds hidden widgets too. Returns false on a timeout.
bool dialogGone(const SettingsFixture &f, const QString &name)
{
    return QTest::qWaitFor([&] { return !f.session->navigator()->findChild<QWidget *>(name); });
}

// Gives null when no button has that object name, and callers use the result unchecked, so the
// name has to match the dialog's own.
QPushButton *dialogButton(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace

void UnitsTaxTest::unitsListEmptyAndFailed_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two units") << 200 << twoUnits << QStringList{"pcs", "kg"} << QString();
    // An empty list is a good answer, and its text comes from a different label than the errors.
    QTest::newRow("none") << 200 << QByteArray("[]") << QStringList() << "No units yet.";
    // The back-end's own message is shown word for word.
    QTest::newRow("refused") << 503 << QByteArray(R"({"message":"Units are resting"})") << QStringList()
                             << "Units are resting";
    // The unit has no name, so the list counts as failed despite the 200. With no message from the
    // server, the page's own text is used.
    QTest::newRow("malformed") << 200 << QByteArray(R"([{"id":"u1"}])") << QStringList() << "Failed to load units.";
}

// Loads the page with one row's reply and checks that chips, empty note and error agree, with the
// spinner gone and adding still possible.
void UnitsTaxTest::unitsListEmptyAndFailed()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, chips);
    QFETCH(QString, shown);
    // The page loads its units while the fixture is being built, so the reply must be staged in
    // the callback; afterwards the chips are read without waiting.
    SettingsFixture f(SettingsFixture::ashaStore, SettingsFixture::manage,
                      [&](TestServer &server) { server.onJson("GET", "/units", status, reply); });
    QCOMPARE(unitChipNames(f), chips);
    QLabel *empty = f.find<QLabel>("unitsEmpty");
    QLabel *error = f.find<QLabel>("unitsError");
    // Folds both labels into one text: the empty note if it shows, else the error if it shows,
    // else nothing, which is what the "two units" row expects.
    const QString seen = empty->isVisibleTo(f.screen) ? empty->text() : error->isVisibleTo(f.screen) ? error->text() : QString();
    QCOMPARE(seen, shown);
    QVERIFY(!f.find<QWidget>("unitsSpinner")->isVisibleTo(f.screen));
    QVERIFY(f.button("addUnitButton")->isVisibleTo(f.screen));
}

// Follows one addition from the button to the new chip: a blank name is stopped in the dialog,
// then a padded one goes out trimmed.
void UnitsTaxTest::addUnitTrimsAndReloads()
{
    SettingsFixture f(SettingsFixture::ashaStore, SettingsFixture::manage,
                      [](TestServer &server) { server.onJson("GET", "/units", 200, twoUnits); });
    f.server.onJson("POST", "/units", 201, R"({"id":"u3","name":"dozen"})");
    f.button("addUnitButton")->click();
    auto *dialog = openedDialog<NameEntryDialog>(f, QStringLiteral("addUnitDialog"));
    QVERIFY(dialog);
    // The focus arrives only once the dialog is up, so it is awaited.
    QTRY_VERIFY(dialog->field()->lineEdit()->hasFocus());
    dialog->field()->setText(QStringLiteral("  "));
    dialogButton(dialog, "addButton")->click();
    QCOMPARE(dialog->field()->errorText(), QStringLiteral("Enter a unit name."));
    QVERIFY(sentWith(f, "POST").isEmpty());

    // Staged before the click, so that the reload following the POST already finds the third unit.
    f.server.onJson("GET", "/units", 200, R"([{"id":"u1","name":"pcs"},{"id":"u2","name":"kg"},{"id":"u3","name":"dozen"}])");
    dialog->field()->setText(QStringLiteral(" dozen "));
    dialogButton(dialog, "addButton")->click();
    QVERIFY(dialogGone(f, QStringLiteral("addUnitDialog")));
    // Counted after the dialog has gone, when the addition is complete; the blank attempt must
    // have added nothing to it.
    QCOMPARE(sentWith(f, "POST").size(), 1);
    QCOMPARE(sentWith(f, "POST").first().body, QByteArray(R"({"name":"dozen"})"));
    QTRY_COMPARE(unitChipNames(f), QStringList({"pcs", "kg", "dozen"}));
    QCOMPARE(f.snack(), QStringLiteral("Unit \"dozen\" added."));
}

// A refused addition stays in the dialog; a refused deletion is said in a snack bar and the chip stays.
void UnitsTaxTest::refusedUnitChanges()
{
    SettingsFixture f(SettingsFixture::ashaStore, SettingsFixture::manage,
                      [](TestServer &server) { server.onJson("GET", "/units", 200, twoUnits); });
    f.server.onJson("POST", "/units", 422, R"({"message":"Unit kg already exists"})");
    f.server.onJson("DELETE", "/units/u1", 422, R"({"message":"Unit pcs is used by Tea"})");
    f.button("addUnitButton")->click();
    auto *dialog = openedDialog<NameEntryDialog>(f, QStringLiteral("addUnitDialog"));
    QVERIFY(dialog);
    // The typed capitals let the later check tell the user's text from the "kg" in the refusal.
    dialog->field()->setText(QStringLiteral("KG"));
    dialogButton(dialog, "addButton")->click();
    QTRY_COMPARE(dialog->field()->errorText(), QStringLiteral("Unit kg already exists"));
    QCOMPARE(dialog->field()->text(), QStringLiteral("KG"));
    dialogButton(dialog, "cancelButton")->click();
    QVERIFY(dialogGone(f, QStringLiteral("addUnitDialog")));

    // The first chip is pcs, whose id u1 has the refusal staged above. The pointer serves up to
    // the click and not beyond, since the chips are made again after the request.
    RemovableChip *pcs = f.screen->findChildren<RemovableChip *>(QStringLiteral("unitChip")).first();
    QCOMPARE(pcs->deleteMark()->accessibleName(), QStringLiteral("Delete pcs"));
    pcs->deleteMark()->click();
    // Asked nothing: the request went at the first click.
    QTRY_COMPARE(f.snack(), QStringLiteral("Unit pcs is used by Tea"));
    QCOMPARE(sentWith(f, "DELETE").size(), 1);
    // The chips are made again once the request is over; they show on the next turn of the loop.
    QTRY_COMPARE(unitChipNames(f), QStringList({"pcs", "kg"}));
}

// Without the right to manage, the lists still show but offer no way to change them.
void UnitsTaxTest::readOnlyWithoutSettingsManage()
{
    SettingsFixture f(SettingsFixture::ashaStore, SettingsFixture::viewOnly, [](TestServer &server) {
        server.onJson("GET", "/units", 200, twoUnits);
        server.onJson("GET", "/tax-groups", 200, sweetsGroups);
        server.onJson("GET", "/tax-rules", 200,
                      "[" + ruleJson("r1", R"("scope":"STORE_DEFAULT","cgstPercent":9,"sgstPercent":9,"igstPercent":18)") + "]");
    });
    QCOMPARE(unitChipNames(f), QStringList({"pcs", "kg"}));
    // Searched without a name, so unit and tax group chips are both covered. A viewer's chip has
    // no delete mark at all, and deleteMark() returns null.
    for (RemovableChip *chip : f.screen->findChildren<RemovableChip *>())
        QVERIFY(!chip->deleteMark());
    QCOMPARE(f.screen->findChildren<TaxRuleTile *>().size(), 1);
    QVERIFY(!f.screen->findChildren<TaxRuleTile *>().first()->bin());
    // Unlike the delete marks, these buttons exist for viewers too and are merely hidden. The name
    // is passed on so that a failure says which one showed.
    for (const char *name : {"addUnitButton", "addTaxGroupButton", "addTaxRuleButton"})
        QVERIFY2(!f.button(name)->isVisibleTo(f.screen), name);
}

// Checks the wording of a tile for each scope, with and without a label, and that tiles keep the
// order of the reply: r9 comes before r8 in both.
void UnitsTaxTest::ruleTiles()
{
    // A label becomes the title and pushes the scope into the subtitle, as in r2; without one the
    // scope is the title, as in r3. The empty name of r7 counts as no label.
    const QList<QByteArray> rules{
        ruleJson("r2", R"("scope":"CATEGORY","categoryId":"c2","name":"GST 18","cgstPercent":9,"sgstPercent":9,"igstPercent":0)"),
        ruleJson("r3", R"("scope":"STORE_DEFAULT","cgstPercent":9,"sgstPercent":9,"igstPercent":18)"),
        ruleJson("r4", R"("scope":"CATEGORY","categoryId":"c_gone","cgstPercent":1,"sgstPercent":1,"igstPercent":2)"),
        ruleJson("r5", R"("scope":"GROUP","taxGroupId":"g1","cgstPercent":0.125,"sgstPercent":0.125,"igstPercent":0.25)"),
        ruleJson("r6", R"("scope":"GROUP","taxGroupId":"g_gone","cgstPercent":3,"sgstPercent":3,"igstPercent":6)"),
        ruleJson("r7", R"("scope":"PRODUCT","productId":"p1","name":"","cgstPercent":2.5,"sgstPercent":2.5,"igstPercent":5)"),
        // Named by its product, as the back-end says it: the row used to read "Product override" alone.
        ruleJson("r9", R"("scope":"PRODUCT","productId":"p2","productName":"Amul Ghee 1L","cgstPercent":6,"sgstPercent":6,"igstPercent":12)"),
        ruleJson("r8", R"("scope":"CESS","name":"Cess","cgstPercent":0,"sgstPercent":0,"igstPercent":12)"),
    };
    SettingsFixture f(SettingsFixture::ashaStore, SettingsFixture::manage, [&](TestServer &server) {
        // Neither g_gone nor c_gone occurs in the staged lists, which is what produces the two
        // "unknown" titles.
        server.onJson("GET", "/tax-groups", 200, sweetsGroups);
        server.onJson("GET", "/tax-rules", 200, "[" + rules.join(',') + "]");
        server.onJson("GET", "/categories", 200, foodTree);
    });
    QStringList seen;
    for (TaxRuleTile *tile : f.screen->findChildren<TaxRuleTile *>())
        seen << tile->titleText() + QStringLiteral(" | ") + tile->subtitleText();
    // Rates show at least one decimal and lose none: 9 reads 9.0%, while 0.125 stays 0.125%.
    QCOMPARE(seen, QStringList({
                       "GST 18 | Category: Food > Snacks · CGST 9.0% · SGST 9.0% · IGST 0.0%",
                       "Store default | CGST 9.0% · SGST 9.0% · IGST 18.0%",
                       "Category: unknown | CGST 1.0% · SGST 1.0% · IGST 2.0%",
                       "Tax group: Sweets | CGST 0.125% · SGST 0.125% · IGST 0.25%",
                       "Tax group: unknown | CGST 3.0% · SGST 3.0% · IGST 6.0%",
                       "Product override | CGST 2.5% · SGST 2.5% · IGST 5.0%",
                       "Product override: Amul Ghee 1L | CGST 6.0% · SGST 6.0% · IGST 12.0%",
                       "Cess | CESS · CGST 0.0% · SGST 0.0% · IGST 12.0%",
                   }));
    QStringList chips;
    for (RemovableChip *chip : f.screen->findChildren<RemovableChip *>(QStringLiteral("taxGroupChip")))
        chips << chip->name();
    QCOMPARE(chips, QStringList({"Sweets", "Gold"}));
    QVERIFY(!f.find<QLabel>("noTaxRules")->isVisibleTo(f.screen));
    QVERIFY(!f.find<QLabel>("taxError")->isVisibleTo(f.screen));
}

// A first load that failed shows its error, never "No tax groups yet." or "No tax rules yet.".
void UnitsTaxTest::failedTaxLoadIsNotEmpty()
{
    SettingsFixture f(SettingsFixture::ashaStore, SettingsFixture::manage, [](TestServer &server) {
        server.onJson("GET", "/tax-rules", 503, R"({"message":"Rules are resting"})");
    });
    QLabel *error = f.find<QLabel>("taxError");
    QVERIFY(error->isVisibleTo(f.screen));
    QCOMPARE(error->text(), QStringLiteral("Rules are resting"));
    // The rules alone were made to fail, yet the note about groups must stay hidden as well.
    QVERIFY(!f.find<QLabel>("noTaxGroups")->isVisibleTo(f.screen));
    QVERIFY(!f.find<QLabel>("noTaxRules")->isVisibleTo(f.screen));
    // A failed load does not take away the means to add a rule.
    QVERIFY(f.button("addTaxRuleButton")->isVisibleTo(f.screen));
}

// A product picked, then the category scope without a category: nothing goes out; back on the
// product scope the product is still chosen. Rates that are not numbers or out of range are
// refused under their fields.
void UnitsTaxTest::ruleDialogKeepsChoicesAndChecksRates()
{
    SettingsFixture f(SettingsFixture::ashaStore, SettingsFixture::manage, [&](TestServer &server) {
        server.onJson("GET", "/tax-groups", 200, sweetsGroups);
        server.onJson("GET", "/categories", 200, foodTree);
        server.onJson("GET", "/products", 200, teaPage());
    });
    f.server.onJson("POST", "/tax-rules", 201,
                    ruleJson("r9", R"("scope":"PRODUCT","cgstPercent":2.5,"sgstPercent":0,"igstPercent":0)"));
    f.button("addTaxRuleButton")->click();
    auto *dialog = openedDialog<TaxRuleDialog>(f, QStringLiteral("addTaxRuleDialog"));
    QVERIFY(dialog);
    // The messages tell the indexes apart: 3 is the tax group scope, 2 the product scope and,
    // further down, 1 the category scope. Product comes last so that its search field is showing
    // when the loop ends.
    for (const auto &[scope, message] : {std::pair(3, "Pick a tax group."), std::pair(2, "Pick a product.")}) {
        dialog->scopeChoice()->setCurrentIndex(scope);
        dialogButton(dialog, "addButton")->click();
        QCOMPARE(dialog->message(), QString::fromLatin1(message));
    }
    QVERIFY(dialog->productSearch()->isVisibleTo(dialog));
    // Typing starts a search on the server, so the list has to be awaited before Return can choose
    // from it.
    QTest::keyClicks(dialog->productSearch(), QStringLiteral("te"));
    QTRY_VERIFY(dialog->productDropdown()->isListShown());
    // Return takes the match without an arrow key first. The choice then moves to its own label
    // and the search field is cleared.
    QTest::keyClick(dialog->productSearch(), Qt::Key_Return);
    QCOMPARE(dialog->selectedProduct()->text(), QStringLiteral("Selected: Tea"));
    QVERIFY(dialog->productSearch()->text().isEmpty());
    QTRY_VERIFY(!dialog->productDropdown()->isListShown());

    dialog->scopeChoice()->setCurrentIndex(1);
    QVERIFY(dialog->categoryChoice()->isVisibleTo(dialog));
    dialogButton(dialog, "addButton")->click();
    QCOMPARE(dialog->message(), QStringLiteral("Pick a category."));
    // Returning to the product scope must bring back Tea without a new search.
    dialog->scopeChoice()->setCurrentIndex(2);
    QVERIFY(dialog->selectedProduct()->isVisibleTo(dialog));

    // A label of blanks counts as none: the body sent at the end has no name key.
    dialog->labelField()->setText(QStringLiteral("   "));
    // Both fields are wrong in different ways, and a single click has to mark both.
    dialog->percentField(0)->setText(QStringLiteral("abc"));
    dialog->percentField(1)->setText(QStringLiteral("150"));
    dialogButton(dialog, "addButton")->click();
    QCOMPARE(dialog->percentField(0)->errorText(), QStringLiteral("Enter a number"));
    QCOMPARE(dialog->percentField(1)->errorText(), QStringLiteral("Enter a rate from 0 to 100"));
    // The product is still chosen, so the dialog has no complaint about the scope, only those
    // under the fields.
    QVERIFY(dialog->message().isEmpty());
    QVERIFY(sentWith(f, "POST").isEmpty());

    // Unequal halves of the state's tax could never be billed.
    dialog->percentField(0)->setText(QStringLiteral(" 2.5 "));
    // An emptied SGST is not filled in from CGST; it is refused as unequal to 2.5.
    dialog->percentField(1)->setText(QString());
    dialogButton(dialog, "addButton")->click();
    QCOMPARE(dialog->percentField(1)->errorText(), QStringLiteral("Make SGST equal to CGST"));
    QVERIFY(sentWith(f, "POST").isEmpty());

    dialog->percentField(1)->setText(QStringLiteral("2.5"));
    dialogButton(dialog, "addButton")->click();
    QVERIFY(dialogGone(f, QStringLiteral("addTaxRuleDialog")));
    QCOMPARE(sentWith(f, "POST").size(), 1);
    // " 2.5 " goes out as the number 2.5, and the third rate, never filled in, has no key at all.
    QCOMPARE(sentWith(f, "POST").first().body,
             QByteArray(R"({"scope":"PRODUCT","productId":"p_tea","cgstPercent":2.5,"sgstPercent":2.5})"));
}

// Two clicks send one rule; Escape does not close the dialog while it is sent; the refusal stays
// in the dialog with what was typed.
void UnitsTaxTest::ruleDialogSendsOnceAndKeepsRefusal()
{
    SettingsFixture f;
    // Holding the reply at the gate keeps the dialog in its sending state for as long as the
    // checks below need.
    f.server.on("POST", "/tax-rules", [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        res.status = 422;
        res.set_content(R"({"message":"The store already has a default rule"})", "application/json");
    });
    f.button("addTaxRuleButton")->click();
    auto *dialog = openedDialog<TaxRuleDialog>(f, QStringLiteral("addTaxRuleDialog"));
    QVERIFY(dialog);
    dialog->percentField(2)->setText(QStringLiteral("18"));
    QPushButton *add = dialogButton(dialog, "addButton");
    // Both clicks come before the event loop runs again, so whatever prevents a second request
    // must be in force when the first click returns.
    add->click();
    add->click();
    QTRY_COMPARE(f.gate.waiting(), 1);
    QVERIFY(!add->isEnabled());
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Nothing signals that a dialog did not close, so the loop gets a fixed 20 ms in which a close
    // would take effect.
    QTest::qWait(20);
    QVERIFY(f.session->navigator()->findChild<TaxRuleDialog *>());
    f.gate.open();
    QTRY_COMPARE(dialog->message(), QStringLiteral("The store already has a default rule"));
    // Read after the reply has been handled, so a second request would have had time to be
    // recorded.
    QCOMPARE(sentWith(f, "POST").size(), 1);
    QCOMPARE(dialog->percentField(2)->text(), QStringLiteral("18"));
    // The button must work again, so that the rule can be corrected and resent from the same
    // dialog.
    QVERIFY(add->isEnabled());
}

// Takes the tax card through a refused group, a cancelled and a refused deletion, and finally a
// rule deletion that succeeds; the order matters, as the last step also checks that the earlier
// refusal is cleared.
void UnitsTaxTest::groupDialogAndConfirmedDeletes()
{
    SettingsFixture f(SettingsFixture::ashaStore, SettingsFixture::manage, [&](TestServer &server) {
        server.onJson("GET", "/tax-groups", 200, sweetsGroups);
        server.onJson("GET", "/tax-rules", 200,
                      "[" + ruleJson("r_default", R"("scope":"STORE_DEFAULT","cgstPercent":9,"sgstPercent":9,"igstPercent":18)") + "]");
    });
    f.server.onJson("POST", "/tax-groups", 422, R"({"message":"Tax group Gold already exists"})");
    f.server.onJson("DELETE", "/tax-groups/g1", 422, R"({"message":"Products use this tax group."})");
    f.button("addTaxGroupButton")->click();
    auto *dialog = openedDialog<NameEntryDialog>(f, QStringLiteral("addTaxGroupDialog"));
    QVERIFY(dialog);
    // The field is still untouched here, so the dialog itself refuses and no POST goes out; the
    // first one recorded below is therefore "gold".
    dialogButton(dialog, "addButton")->click();
    QCOMPARE(dialog->field()->errorText(), QStringLiteral("Enter a group name."));
    dialog->field()->setText(QStringLiteral("gold"));
    dialogButton(dialog, "addButton")->click();
    QTRY_COMPARE(dialog->field()->errorText(), QStringLiteral("Tax group Gold already exists"));
    QCOMPARE(sentWith(f, "POST").first().body, QByteArray(R"({"name":"gold"})"));
    dialogButton(dialog, "cancelButton")->click();
    QVERIFY(dialogGone(f, QStringLiteral("addTaxGroupDialog")));

    // Deleting asks first, naming the group; "Cancel" sends nothing.
    f.screen->findChildren<RemovableChip *>(QStringLiteral("taxGroupChip")).first()->deleteMark()->click();
    // The null name means the question is found by its type alone.
    auto *question = openedDialog<ConfirmDialog>(f, QString());
    QVERIFY(question);
    question->cancelButton()->click();
    // A short fixed wait, since a request that is not sent gives nothing to wait for.
    QTest::qWait(20);
    QVERIFY(sentWith(f, "DELETE").isEmpty());
    f.screen->findChildren<RemovableChip *>(QStringLiteral("taxGroupChip")).first()->deleteMark()->click();
    // The cancelled question may still be among the navigator's children, so a visible one is
    // required. The pointer is looked up afresh on each try, and a null ends the condition before
    // isVisible() is called.
    QTRY_VERIFY((question = f.session->navigator()->findChild<ConfirmDialog *>()) && question->isVisible());
    question->confirmButton()->click();
    // A refused group deletion appears in the card's error label, whereas a refused unit deletion
    // goes to the snack bar.
    QTRY_COMPARE(f.find<QLabel>("taxError")->text(), QStringLiteral("Products use this tax group."));
    QCOMPARE(sentWith(f, "DELETE").size(), 1);
    // Both groups must still be there, as the back-end kept them.
    QCOMPARE(f.screen->findChildren<RemovableChip *>(QStringLiteral("taxGroupChip")).size(), 2);

    // Both replies are in place before the click: the deletion succeeds with no content, and the
    // list fetched afterwards is empty.
    f.server.onJson("DELETE", "/tax-rules/r_default", 204, "");
    f.server.onJson("GET", "/tax-rules", 200, "[]");
    f.screen->findChildren<TaxRuleTile *>().first()->bin()->click();
    QTRY_VERIFY((question = f.session->navigator()->findChild<ConfirmDialog *>()) && question->isVisible());
    question->confirmButton()->click();
    // The note appears once the empty list has been loaded, which makes it the sign that the whole
    // deletion is over.
    QTRY_VERIFY(f.find<QLabel>("noTaxRules")->isVisibleTo(f.screen));
    // The refusal from the group deletion must not outlive a change that succeeded.
    QVERIFY(!f.find<QLabel>("taxError")->isVisibleTo(f.screen));
}

TESSALY_TEST(UnitsTaxTest)
