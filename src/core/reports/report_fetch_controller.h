#pragma once

#include "core/auth/auth_controller.h"
#include "core/reports/report_controller.h"

#include <QPointer>

// The load and export steps every report controller shares, given the request to send, built
// from the period (and account or product) in force when the step starts.
class ReportFetchController : public ReportController {
protected:
    using ReportController::ReportController;

    // Sends fetch(accessToken) as the latest load; its reply replaces slot unless a later load
    // started meanwhile or it failed.
    template <typename Record, typename Fetch>
    QCoro::Task<> loadInto(std::optional<Record> &slot, Fetch fetch)
    {
        QPointer<ReportController> guard(this);
        const RequestGeneration::Token token = beginLoad();
        std::optional<Record> record;
        std::exception_ptr failure;
        try {
            record = co_await auth().authorizedRequest(fetch);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard || !isCurrentLoad(token))
            co_return;
        if (record)
            slot = std::move(record);
        endLoad(failure);
    }

    // The file's bytes from fetch(accessToken); none when it failed.
    template <typename Fetch>
    QCoro::Task<std::optional<QByteArray>> exportWith(ExportKind kind, Fetch fetch)
    {
        QPointer<ReportController> guard(this);
        beginExport(kind);
        std::optional<QByteArray> bytes;
        std::exception_ptr failure;
        try {
            bytes = co_await auth().authorizedRequest(fetch);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard)
            co_return std::nullopt;
        endExport(kind, failure);
        co_return bytes;
    }
};
