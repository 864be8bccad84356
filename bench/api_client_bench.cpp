// The REST client's own cost per request: against a canned in-process reply (no network at
// all), and end to end against the loopback server next to a bare QNetworkAccessManager GET of
// the same URL. Allocations are counted on the UI thread only (the client's side; the server and
// Qt's HTTP thread are left out).

#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/api/shared_network_access.h"

#include "support/test_server.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <qcorotask.h>

#include <cstdlib>
#include <malloc.h>

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
}

namespace {

thread_local bool countThisThread = false;
long long allocations = 0;

} // namespace

// Every heap allocation of the process passes here (Qt's containers call malloc directly).
extern "C" void *malloc(size_t size)
{
    if (countThisThread)
        ++allocations;
    return __libc_malloc(size);
}

extern "C" void *calloc(size_t count, size_t size)
{
    if (countThisThread)
        ++allocations;
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *pointer, size_t size)
{
    if (countThisThread)
        ++allocations;
    return __libc_realloc(pointer, size);
}

namespace {

const QByteArray productJson = R"({"id":"p_01","name":"Masala Chai 250 g","sku":"CHAI-250","hsnCode":"0902",)"
                               R"("sellingPrice":145.0,"purchasePrice":110.5,"stockQuantity":42,"isActive":true})";

QByteArray productListJson(int count)
{
    QByteArray list = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            list += ',';
        list += productJson;
    }
    return list + ']';
}

// An HTTP client whose every reply is ready at once: what remains is ApiClient's own work.
class CannedHttpClient : public HttpClient {
public:
    explicit CannedHttpClient(QByteArray body)
    {
        m_response.statusCode = 200;
        m_response.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json; charset=utf-8")});
        m_response.body = std::move(body);
    }
    // A copy each time: QCoro 0.8 moves from a named non-const value given to co_return.
    QCoro::Task<HttpResponse> send(HttpRequest) override { co_return HttpResponse(m_response); }
    QCoro::Task<HttpResponse> sendMultipart(MultipartRequest) override { co_return HttpResponse(m_response); }
    void close() override {}

private:
    HttpResponse m_response;
};

template <typename T>
QCoro::Task<> awaitAndQuit(QCoro::Task<T> task, bool *finished, bool *failed, QEventLoop *loop)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *failed = true;
    }
    *finished = true;
    loop->quit();
}

// Runs the event loop until task completes, without the polling sleeps of QTest::qWaitFor.
// A failed request ends the benchmark with an error rather than timing a failure.
template <typename T>
void runToEnd(benchmark::State &state, QCoro::Task<T> task)
{
    QEventLoop loop;
    bool finished = false;
    bool failed = false;
    const QCoro::Task<> waiter = awaitAndQuit(std::move(task), &finished, &failed, &loop);
    if (!finished)
        loop.exec();
    if (failed)
        state.SkipWithError("request failed");
}

// Counts the allocations of the benchmark's timed loop, per iteration.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State &state)
        : m_state(state)
        , m_start(allocations)
    {
        countThisThread = true;
    }
    ~AllocationCounter()
    {
        countThisThread = false;
        m_state.counters["allocs/request"] =
            benchmark::Counter(double(allocations - m_start) / double(m_state.iterations()));
        m_state.SetItemsProcessed(m_state.iterations());
    }

private:
    benchmark::State &m_state;
    long long m_start;
};

TestServer &loopbackServer()
{
    static TestServer server;
    static const bool ready = [] {
        server.onJson(QStringLiteral("GET"), QStringLiteral("/products/p_01"), 200, productJson);
        server.onJson(QStringLiteral("POST"), QStringLiteral("/products"), 201, productJson);
        server.onJson(QStringLiteral("GET"), QStringLiteral("/products"), 200, productListJson(1000));
        return true;
    }();
    (void)ready;
    return server;
}

Json productInput()
{
    Json body = Json::object();
    body["name"] = "Masala Chai 250 g";
    body["sku"] = "CHAI-250";
    body["sellingPrice"] = 145.0;
    body["purchasePrice"] = 110.5;
    body["openingStock"] = 42;
    return body;
}

void cannedGetObject(benchmark::State &state)
{
    const ApiClient api(std::make_shared<CannedHttpClient>(productJson), QStringLiteral("https://api.example.invalid"));
    const QString path = QStringLiteral("/products/p_01");
    const QString token = QStringLiteral("token");
    AllocationCounter counter(state);
    for (auto _ : state)
        runToEnd(state, api.get(path, token));
}

void cannedPostObject(benchmark::State &state)
{
    const ApiClient api(std::make_shared<CannedHttpClient>(productJson), QStringLiteral("https://api.example.invalid"));
    const QString path = QStringLiteral("/products");
    const QString token = QStringLiteral("token");
    const Json body = productInput();
    AllocationCounter counter(state);
    for (auto _ : state)
        runToEnd(state, api.post(path, body, token));
}

void cannedGetList1000(benchmark::State &state)
{
    const ApiClient api(std::make_shared<CannedHttpClient>(productListJson(1000)),
                        QStringLiteral("https://api.example.invalid"));
    const QString path = QStringLiteral("/products");
    const QString token = QStringLiteral("token");
    AllocationCounter counter(state);
    for (auto _ : state)
        runToEnd(state, api.getList(path, token));
}

void loopbackRawQnamGet(benchmark::State &state)
{
    const QUrl url(loopbackServer().baseUrl() + QStringLiteral("/products/p_01"));
    QNetworkAccessManager &manager = sharedNetworkAccessManager();
    AllocationCounter counter(state);
    for (auto _ : state) {
        QNetworkReply *reply = manager.get(QNetworkRequest(url));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        benchmark::DoNotOptimize(reply->readAll());
        reply->deleteLater();
    }
}

void loopbackGetObject(benchmark::State &state)
{
    const ApiClient api(createResilientClient(), loopbackServer().baseUrl());
    const QString path = QStringLiteral("/products/p_01");
    const QString token = QStringLiteral("token");
    AllocationCounter counter(state);
    for (auto _ : state)
        runToEnd(state, api.get(path, token));
}

void loopbackPostObject(benchmark::State &state)
{
    const ApiClient api(createResilientClient(), loopbackServer().baseUrl());
    const QString path = QStringLiteral("/products");
    const QString token = QStringLiteral("token");
    const Json body = productInput();
    AllocationCounter counter(state);
    for (auto _ : state)
        runToEnd(state, api.post(path, body, token));
}

void loopbackGetList1000(benchmark::State &state)
{
    const ApiClient api(createResilientClient(), loopbackServer().baseUrl());
    const QString path = QStringLiteral("/products");
    const QString token = QStringLiteral("token");
    AllocationCounter counter(state);
    for (auto _ : state)
        runToEnd(state, api.getList(path, token));
}

} // namespace

BENCHMARK(cannedGetObject);
BENCHMARK(cannedPostObject);
BENCHMARK(cannedGetList1000);
BENCHMARK(loopbackRawQnamGet)->UseRealTime();
BENCHMARK(loopbackGetObject)->UseRealTime();
BENCHMARK(loopbackPostObject)->UseRealTime();
BENCHMARK(loopbackGetList1000)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Idle pooled connections would hold the loopback server's shutdown for its keep-alive time.
    sharedNetworkAccessManager().clearConnectionCache();
    return 0;
}
