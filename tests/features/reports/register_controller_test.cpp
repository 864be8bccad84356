#include "register_controller_test.h"

#include "core/reports/expense_register_controller.h"
#include "core/reports/purchase_register_controller.h"
#include "core/reports/sales_register_controller.h"
#include "report_fixture.h"
#include "support/register_report_json.h"
#include "support/test_main.h"

#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(ReportPeriodChange)

namespace {

using RegisterControllerMaker =
    std::function<std::unique_ptr<ReportController>(const SalesPurchaseReportsRepository &, ReportFixture &)>;

struct RegisterKind {
    const char *name;
    QString path;
    Json reply;
    RegisterControllerMaker make;
};

QList<RegisterKind> registerKinds()
{
    return {
        {"sales", QStringLiteral("/reports/sales-register"), salesRegisterJson(),
         [](const SalesPurchaseReportsRepository &r, ReportFixture &f) {
             return std::make_unique<SalesRegisterController>(r, f.auth, f.clock);
         }},
        {"purchases", QStringLiteral("/reports/purchase-register"), purchaseRegisterJson(),
         [](const SalesPurchaseReportsRepository &r, ReportFixture &f) {
             return std::make_unique<PurchaseRegisterController>(r, f.auth, f.clock);
         }},
        {"expenses", QStringLiteral("/reports/expense-register"), expenseRegisterJson(),
         [](const SalesPurchaseReportsRepository &r, ReportFixture &f) {
             return std::make_unique<ExpenseRegisterController>(r, f.auth, f.clock);
         }},
    };
}

// The register's three paths answered: the reply, a CSV and a workbook.
void serveRegister(ReportFixture &f, const RegisterKind &kind)
{
    f.server.onJson("GET", kind.path, 200, QByteArray::fromStdString(kind.reply.dump()));
    f.server.on("GET", kind.path + QStringLiteral("/export.csv"),
                [](const httplib::Request &, httplib::Response &res) { ReportFixture::reply(res, 200, "a,b\r\n", "text/csv"); });
    f.server.on("GET", kind.path + QStringLiteral("/export.xlsx"), [](const httplib::Request &, httplib::Response &res) {
        ReportFixture::reply(res, 200, "PK", ReportFixture::xlsxType);
    });
}

} // namespace

void RegisterControllerTest::oneQueryPerPeriod_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<ReportPeriodChange>("fields");
    QTest::addColumn<QByteArray>("query");
    const QList<RegisterKind> kinds = registerKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        QTest::addRow("%s, March 2025", kinds.at(i).name)
            << i << ReportPeriodChange{.type = ReportPeriodType::month, .monthAnchor = QDate(2025, 3, 1)}
            << QByteArray("from=2025-02-28T18:30:00.000Z&to=2025-03-31T18:29:59.999Z");
        QTest::addRow("%s, financial year 2024", kinds.at(i).name)
            << i << ReportPeriodChange{.type = ReportPeriodType::financialYear, .financialYearStart = 2024}
            << QByteArray("from=2024-03-31T18:30:00.000Z&to=2025-03-31T18:29:59.999Z");
    }
}

// The register, its CSV and its workbook ask for the same Indian days, at their own paths.
void RegisterControllerTest::oneQueryPerPeriod()
{
    QFETCH(int, kind);
    QFETCH(ReportPeriodChange, fields);
    QFETCH(QByteArray, query);
    ReportFixture f;
    const RegisterKind register_ = registerKinds().at(kind);
    serveRegister(f, register_);
    const std::unique_ptr<ReportController> controller = register_.make(SalesPurchaseReportsRepository(f.api), f);
    controller->setPeriod(controller->period().copyWith(fields));
    runTask(controller->load());
    QVERIFY(controller->hasReport());
    const auto csv = runTask(controller->exportCsv());
    QVERIFY(csv.value && *csv.value);
    const auto xlsx = runTask(controller->exportXlsx());
    QVERIFY(xlsx.value && *xlsx.value);
    const std::vector<RecordedRequest> sent = f.server.requests();
    QCOMPARE(int(sent.size()), 3);
    QCOMPARE(sent.at(0).path, register_.path);
    QCOMPARE(sent.at(1).path, register_.path + QStringLiteral("/export.csv"));
    QCOMPARE(sent.at(2).path, register_.path + QStringLiteral("/export.xlsx"));
    for (const RecordedRequest &request : sent)
        QCOMPARE(request.rawQuery, query);
}

// A CSV export whose token had to be renewed asks again for the days it started with, though the
// period changed meanwhile.
void RegisterControllerTest::exportKeepsItsPeriodThroughARenewal()
{
    ReportFixture f;
    const RegisterKind sales = registerKinds().front();
    serveRegister(f, sales);
    std::atomic<int> csvCalls = 0;
    f.server.on("GET", sales.path + QStringLiteral("/export.csv"),
                [&csvCalls](const httplib::Request &, httplib::Response &res) {
                    if (++csvCalls == 1)
                        ReportFixture::reply(res, 401, R"({"message":"Token expired"})");
                    else
                        ReportFixture::reply(res, 200, "a,b\r\n", "text/csv");
                });
    f.server.on("POST", QStringLiteral("/auth/refresh"), [&f](const httplib::Request &, httplib::Response &res) {
        f.gate.wait();
        ReportFixture::reply(res, 200, R"({"accessToken":"a2"})");
    });
    SalesRegisterController controller(SalesPurchaseReportsRepository(f.api), f.auth, f.clock);
    controller.setPeriod(controller.period().copyWith({.type = ReportPeriodType::month, .monthAnchor = QDate(2025, 3, 1)}));
    const auto exported = startTask(controller.exportCsv());
    QTRY_COMPARE(f.gate.waiting(), 1);
    controller.setMonth(QDate(2025, 4, 1));
    f.gate.open();
    QTRY_VERIFY(exported->finished);
    QVERIFY(exported->value && *exported->value);
    QTRY_VERIFY(controller.hasReport() && !controller.isLoading());
    QByteArrayList csvQueries;
    QByteArrayList loadQueries;
    for (const RecordedRequest &request : f.server.requests()) {
        if (request.path == sales.path + QStringLiteral("/export.csv"))
            csvQueries << request.rawQuery;
        else if (request.path == sales.path)
            loadQueries << request.rawQuery;
    }
    const QByteArray march("from=2025-02-28T18:30:00.000Z&to=2025-03-31T18:29:59.999Z");
    QCOMPARE(csvQueries, (QByteArrayList{march, march}));
    QVERIFY(!loadQueries.isEmpty());
    QCOMPARE(loadQueries.back(), QByteArray("from=2025-03-31T18:30:00.000Z&to=2025-04-30T18:29:59.999Z"));
}

TESSALY_TEST(RegisterControllerTest)
