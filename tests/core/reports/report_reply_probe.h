#pragma once

#include "core/api/json.h"
#include "core/api/shared_network_access.h"
#include "support/task_runner.h"
#include "support/test_server.h"

#include <httplib.h>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>

#include <qcorotask.h>

// What the report record tests share: a reply with one member changed, and a test server that
// serves reports and their exports and records what a repository asked for.

// Sets the member at pointer (a JSON pointer; empty for the whole reply) to the JSON value, or
// removes it when value is empty.
inline void editReplyMember(Json &json, const QString &pointer, const QByteArray &value)
{
    if (pointer.isEmpty() && value.isEmpty())
        return;
    const Json::json_pointer at(pointer.toStdString());
    if (value.isEmpty())
        json[at.parent_pointer()].erase(at.back());
    else
        json[at] = Json::parse(value.toStdString());
}

// Runs one operation and drops its result; the test looks at what was sent.
template <typename T>
QCoro::Task<> requestOnly(QCoro::Task<T> task)
{
    co_await std::move(task);
}

struct ReportReplyServer {
    TestServer server;

    ~ReportReplyServer() { sharedNetworkAccessManager().clearConnectionCache(); }

    // The report at path answers reply; its CSV and Excel exports answer small bodies.
    void serve(const QString &path, const Json &reply)
    {
        server.onJson("GET", path, 200, QByteArray::fromStdString(reply.dump()));
        server.on("GET", path + QStringLiteral("/export.csv"), [](const httplib::Request &, httplib::Response &res) {
            res.set_content("Date,Amount", "text/csv; charset=utf-8");
        });
        server.on("GET", path + QStringLiteral("/export.xlsx"), [](const httplib::Request &, httplib::Response &res) {
            res.set_content("PK", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
        });
    }
};
