#pragma once

#include "core/api/api_client.h"
#include "core/api/json.h"

#include <QString>

#include <qcorotask.h>

// The requests repositories send, each answering the record its reply decodes to. They are
// coroutines that take copies of everything, so a repository may go away while one runs.

template <typename T>
QCoro::Task<T> getRecord(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.get(path, token);
    co_return T::fromJson(reply);
}

template <typename T>
QCoro::Task<QList<T>> getRecords(ApiClient api, QString path, QString token)
{
    const Json reply = co_await api.getList(path, token);
    co_return listOf<T>(reply);
}

// A POST that makes nothing (a preview): nothing is lost when it is sent twice. Whatever makes or
// changes a record goes through createRecord.
template <typename T>
QCoro::Task<T> postRecord(ApiClient api, QString path, Json body, QString token)
{
    const Json reply = co_await api.post(path, std::move(body), token);
    co_return T::fromJson(reply);
}

// A create (or any other POST that makes or changes a record), sent with its action's idempotency
// key: sent again, by a retry or by the network layer itself, it is answered with what the first
// one made.
template <typename T>
QCoro::Task<T> createRecord(ApiClient api, QString path, Json body, QString token, QString idempotencyKey)
{
    const Json reply = co_await api.postCreate(std::move(path), std::move(body), std::move(token),
                                               std::move(idempotencyKey));
    co_return T::fromJson(reply);
}

// An edit, sent with the version its record was read with (none for a record read without one):
// StaleRecordError when the record changed since.
template <typename T>
QCoro::Task<T> patchRecord(ApiClient api, QString path, Json body, QString token, std::optional<qint64> version)
{
    const Json reply = co_await api.patch(path, std::move(body), token, version);
    co_return T::fromJson(reply);
}

// Uploads a file as a multipart form, with the text fields given (and, for a create, its
// action's idempotency key).
template <typename T>
QCoro::Task<T> postFileRecord(ApiClient api, QString path, QString token, QByteArray bytes, QString fileName,
                              QList<std::pair<QString, QString>> fields = {}, QString idempotencyKey = {})
{
    const Json reply =
        co_await api.postMultipart(std::move(path), std::move(token), std::move(bytes), std::move(fileName),
                                   std::move(fields), std::move(idempotencyKey));
    co_return T::fromJson(reply);
}

QCoro::Task<> deleteAt(ApiClient api, QString path, QString token);
