#include "core/api/record_requests.h"

QCoro::Task<> deleteAt(ApiClient api, QString path, QString token)
{
    co_await api.deleteRequest(path, token);
}
