/*
 * Checks which tax rule applies to a product and how the result is worded. One test feeds small
 * hand-made rule lists through resolve and text and compares the full sentence. The other starts
 * the development back-end with demo data, reads rules and categories over HTTP, and compares the
 * rule chosen on the client with the one the back-end's own catalog picks. The helpers at the top
 * build the category tree, rules and product targets that the table rows share.
 */
#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/categories/category_repository.h"
#include "core/tax/product_tax_rate.h"
#include "core/tax/tax_repository.h"
#include "dev_backend/dev_backend.h"

#include "support/task_runner.h"
#include "support/test_main.h"

#include <QTest>

#include <chrono>

namespace {

// Food > Biscuits > Cream, and Drinks on its own.
QList<Category> rateTree()
{
    // Built from the leaf upwards, because a category receives its children when it is
    // constructed.
    const Category cream{QStringLiteral("c_cream"), QStringLiteral("Cream"), {}};
    const Category biscuits{QStringLiteral("c_bis"), QStringLiteral("Biscuits"), {cream}};
    return {Category{QStringLiteral("c_food"), QStringLiteral("Food"), {biscuits}},
            Category{QStringLiteral("c_drinks"), QStringLiteral("Drinks"), {}}};
}

// Has no g9 on purpose: a row below needs a group whose name can't be looked up.
const QList<TaxGroup> rateGroups{{QStringLiteral("g5"), QStringLiteral("GST 5%")},
                                 {QStringLiteral("g0"), QStringLiteral("Exempt")}};

// A rule at rate % split evenly between CGST and SGST, all of it as IGST.
TaxRule rateRule(const QString &scope, const QString &target, double rate)
{
    // Builds ids such as CATEGORY_c_food_12, so rules of different scope, target or rate can be
    // told apart.
    TaxRule rule;
    rule.id = scope + QLatin1Char('_') + target + QLatin1Char('_') + QString::number(rate);
    rule.scope = scope;
    // Sets just the id that belongs to the scope. For the store default, or a scope unknown here,
    // no id is set and the target serves merely as part of the rule's id.
    if (scope == TaxScope::product)
        rule.productId = target;
    else if (scope == TaxScope::category)
        rule.categoryId = target;
    else if (scope == TaxScope::group)
        rule.taxGroupId = target;
    // A rate of 5 gives 2.5 + 2.5 within the state and 5 across states, so both totals agree and
    // the text can show a single figure.
    rule.cgstPercent = rate / 2;
    rule.sgstPercent = rate / 2;
    rule.igstPercent = rate;
    return rule;
}

TaxRule storeDefault(double rate)
{
    return rateRule(TaxScope::storeDefault, QString(), rate);
}

// Passing {} for an id means the product has none, which is different from an id that matches no
// rule.
ProductTaxTarget target(std::optional<QString> productId, std::optional<QString> categoryId,
                        std::optional<QString> taxGroupId)
{
    return {std::move(productId), std::move(categoryId), std::move(taxGroupId)};
}

const QString p1 = QStringLiteral("p1");
// Shared by the rows in which the more specific rules must fail to match and the 18% default is
// left.
const QString defaultText = QStringLiteral("GST 18% (CGST 9% + SGST 9%, or IGST 18% out of state) · the store's default rate");

} // namespace

// Lets the struct be used as a column type in the test table.
Q_DECLARE_METATYPE(ProductTaxTarget)

class ProductTaxRateTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rule a bill line is charged by, picked the way the back-end picks it, and how the
    // product's screens word it.
    void resolvedRateAndSource_data()
    {
        // The order of this list matters, since two rules at the same level are settled by which
        // comes first.
        QTest::addColumn<QList<TaxRule>>("rules");
        QTest::addColumn<ProductTaxTarget>("product");
        QTest::addColumn<QString>("shown");

        const TaxRule override12 = rateRule(TaxScope::product, p1, 12);
        const TaxRule food12 = rateRule(TaxScope::category, QStringLiteral("c_food"), 12);
        const TaxRule biscuits5 = rateRule(TaxScope::category, QStringLiteral("c_bis"), 5);
        const TaxRule drinks28 = rateRule(TaxScope::category, QStringLiteral("c_drinks"), 28);
        const TaxRule group5 = rateRule(TaxScope::group, QStringLiteral("g5"), 5);
        // Matches the product, category and group rules above at once, so a row's outcome depends
        // on which of them it lists.
        const ProductTaxTarget everything = target(p1, QStringLiteral("c_drinks"), QStringLiteral("g5"));

        // No match must give a result that can still be worded, not a failure.
        QTest::newRow("no rules at all")
            << QList<TaxRule>{} << everything
            << "No GST · no tax rule applies and the store has no default rate, so bills charge none";
        QTest::newRow("store default") << QList<TaxRule>{storeDefault(18)} << target(p1, {}, {}) << defaultText;
        // The default is listed first and still loses: the level of a rule counts before its place
        // in the list.
        QTest::newRow("group over the store default")
            << QList<TaxRule>{storeDefault(18), group5} << everything
            << R"(GST 5% (CGST 2.5% + SGST 2.5%, or IGST 5% out of state) · from the rule for tax group "GST 5%")";
        QTest::newRow("category over the group")
            << QList<TaxRule>{group5, storeDefault(18), drinks28} << everything
            << R"(GST 28% (CGST 14% + SGST 14%, or IGST 28% out of state) · from the rule for category "Drinks")";
        // The override is listed last, after rules from each of the other levels, and still wins.
        QTest::newRow("product over the category")
            << QList<TaxRule>{drinks28, group5, storeDefault(18), override12} << everything
            << "GST 12% (CGST 6% + SGST 6%, or IGST 12% out of state) · set for this product";
        // Each specific rule misses: p2 is not p1, Drinks is not above Biscuits, and g0 is not g5.
        // That leaves the 18% default.
        QTest::newRow("rules for another product, category and group")
            << QList<TaxRule>{rateRule(TaxScope::product, QStringLiteral("p2"), 12), drinks28,
                              rateRule(TaxScope::group, QStringLiteral("g0"), 0), storeDefault(18)}
            << target(p1, QStringLiteral("c_bis"), QStringLiteral("g5")) << defaultText;
        // A missing product id must not match the override for p1.
        QTest::newRow("a product not yet saved has no override")
            << QList<TaxRule>{override12, storeDefault(18)} << target({}, {}, {}) << defaultText;
        // Both rules target Drinks, so 12% wins over 28% purely by being listed first.
        QTest::newRow("tie: the first rule listed")
            << QList<TaxRule>{rateRule(TaxScope::category, QStringLiteral("c_drinks"), 12), drinks28}
            << everything
            << R"(GST 12% (CGST 6% + SGST 6%, or IGST 12% out of state) · from the rule for category "Drinks")";
        QTest::newRow("tie between defaults: the first listed")
            << QList<TaxRule>{storeDefault(18), storeDefault(5)} << target({}, {}, {}) << defaultText;
        // The search climbs from Cream, which has no rule, to Biscuits and stops there at 5%.
        // Food's 12% is listed earlier but is one step further up.
        QTest::newRow("sub-category: the nearest rule above it")
            << QList<TaxRule>{food12, biscuits5} << target({}, QStringLiteral("c_cream"), {})
            << R"(GST 5% (CGST 2.5% + SGST 2.5%, or IGST 5% out of state) · from the rule for category "Food > Biscuits")";
        // A category rule two levels up still outranks a rule for the product's own group, even
        // one listed before it.
        QTest::newRow("sub-category: the top category's rule")
            << QList<TaxRule>{group5, food12} << target({}, QStringLiteral("c_cream"), QStringLiteral("g5"))
            << R"(GST 12% (CGST 6% + SGST 6%, or IGST 12% out of state) · from the rule for category "Food")";
        // The climb goes towards the top only; a product filed directly under Food is not in
        // Biscuits.
        QTest::newRow("a rule below the product's category does not reach it")
            << QList<TaxRule>{biscuits5, storeDefault(18)} << target({}, QStringLiteral("c_food"), {}) << defaultText;
        // The id still matches its rule directly although the tree has no path for it. With no
        // name to show, the text falls back to general wording.
        QTest::newRow("category missing from the tree")
            << QList<TaxRule>{rateRule(TaxScope::category, QStringLiteral("c_gone"), 12)}
            << target({}, QStringLiteral("c_gone"), {})
            << "GST 12% (CGST 6% + SGST 6%, or IGST 12% out of state) · from its category's rule";
        // The same holds for groups: the names are needed for the wording, not for the match.
        QTest::newRow("group missing from the groups read")
            << QList<TaxRule>{rateRule(TaxScope::group, QStringLiteral("g9"), 3)}
            << target({}, {}, QStringLiteral("g9"))
            << "GST 3% (CGST 1.5% + SGST 1.5%, or IGST 3% out of state) · from its tax group's rule";
        // Listed first with a higher rate, so it would show at once if unknown scopes took part.
        QTest::newRow("an unknown scope is never charged")
            << QList<TaxRule>{rateRule(QStringLiteral("BRAND"), QString(), 28), storeDefault(18)} << everything
            << defaultText;

        // CGST 9 + SGST 9 = 18 no longer equals IGST 0, so one headline rate would be wrong and
        // the text must state both cases.
        TaxRule intraOnly = storeDefault(18);
        intraOnly.igstPercent = 0;
        QTest::newRow("IGST apart from CGST and SGST")
            << QList<TaxRule>{intraOnly} << everything
            << "GST 18% in state (CGST 9% + SGST 9%), IGST 0% out of state · the store's default rate";
        // A matched rule of 0% is not the same as no rule: the source is still named, and the
        // split is left out.
        QTest::newRow("a zero rate")
            << QList<TaxRule>{rateRule(TaxScope::group, QStringLiteral("g0"), 0)}
            << target({}, {}, QStringLiteral("g0")) << R"(GST 0% · from the rule for tax group "Exempt")";
    }

    void resolvedRateAndSource()
    {
        QFETCH(QList<TaxRule>, rules);
        QFETCH(ProductTaxTarget, product);
        QFETCH(QString, shown);
        // The tree is used twice: resolve climbs it to find the rule, and text reads it to write
        // the category's path.
        QCOMPARE(ProductTaxRate::resolve(rules, product, rateTree()).text(rateTree(), rateGroups), shown);
    }

    // Every demo product is shown the rule the development back-end charges its bill lines by,
    // with a rule on a top category (reached from its sub-categories) and a second rule for a
    // group (never the one charged) added to the demo's.
    void agreesWithTheBackEndOnEveryDemoProduct()
    {
        devbackend::DemoStore store = devbackend::DemoStore::withDemoData();
        // The token text is what the client calls below send; it must be known to the store and
        // unexpired before the back-end starts.
        store.accessTokens["shop"] = {"usr_1", "org_1", std::chrono::system_clock::now() + std::chrono::hours(1)};
        // A reference into the store, so the rules added through it reach the back-end. It must
        // not be used once the store has been moved.
        devbackend::CatalogStore &catalog = store.catalogs["org_1"];
        devbackend::CatalogStore::TaxRule groceries;
        groceries.id = "tr_groceries";
        groceries.scope = "CATEGORY";
        groceries.categoryId = "cat_groceries";
        groceries.cgstPercent = 2.5;
        groceries.sgstPercent = 2.5;
        groceries.igstPercent = 5;
        // Copied for its rates; the category id is then cleared so that the rule targets a group
        // and nothing else.
        devbackend::CatalogStore::TaxRule secondGroup = groceries;
        secondGroup.id = "tr_group_again";
        secondGroup.scope = "GROUP";
        secondGroup.categoryId.reset();
        secondGroup.taxGroupId = "tg_5";
        catalog.taxRules.push_back(groceries);
        // Appended at the end, so a demo rule for the same group stays ahead of it and wins the
        // tie.
        catalog.taxRules.push_back(secondGroup);
        // Copied before the store is moved into the back-end, because the loop below still needs
        // the products and the back-end's own way of choosing a rule.
        const devbackend::CatalogStore charged = catalog;
        devbackend::DevBackend backend(std::move(store));
        backend.setLogger([](const std::string &) {});
        QVERIFY(backend.start() > 0);

        const ApiClient api(createResilientClient(), QString::fromStdString(backend.baseUrl()));
        const auto rules = runTask(TaxRepository(api).listRules(QStringLiteral("shop")));
        // Stops here if the read failed, since the value is dereferenced below.
        QVERIFY2(!rules.failed(), "rules read");
        const auto tree = runTask(CategoryRepository(api).getTree(QStringLiteral("shop")));
        QVERIFY2(!tree.failed(), "categories read");

        QSet<QString> scopesSeen;
        for (const devbackend::CatalogStore::Product &product : charged.products) {
            // Keeps a missing id missing; turning it into an empty string would make it an id that
            // could be compared.
            const auto text = [](const std::optional<std::string> &id) {
                return id ? std::optional(QString::fromStdString(*id)) : std::nullopt;
            };
            const ProductTaxTarget target{QString::fromStdString(product.id), text(product.categoryId),
                                          text(product.taxGroupId)};
            const std::optional<TaxRule> shown = ProductTaxRate::resolve(*rules.value, target, *tree.value).rule();
            // The expected answer comes from the back-end's code working on the copied catalog,
            // not from a second set of figures kept here.
            const devbackend::CatalogStore::TaxRule *rule = charged.taxRuleFor(product);
            QVERIFY2(shown && rule, product.name.c_str());
            // Ids are compared because rates would not be enough: the two rules added above both
            // charge 5%.
            QCOMPARE(shown->id, QString::fromStdString(rule->id));
            // Recorded so that the test can't pass by checking little: with no products, or with
            // products that all hit one level, the final comparison fails.
            scopesSeen.insert(shown->scope);
        }
        // The demo reaches every level but the store default, which takes a product with neither.
        QCOMPARE(scopesSeen, (QSet<QString>{TaxScope::product, TaxScope::category, TaxScope::group}));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file instead of a header.
TESSALY_GUILESS_TEST(ProductTaxRateTest)
#include "test_product_tax_rate.moc"
