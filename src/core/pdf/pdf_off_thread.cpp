#include "core/pdf/pdf_off_thread.h"

#include <QCoroThread>
#include <QThread>

#include <exception>
#include <memory>

QCoro::Task<QByteArray> buildPdfOffThread(std::function<QByteArray()> build)
{
    auto bytes = std::make_shared<QByteArray>();
    auto error = std::make_shared<std::exception_ptr>();
    std::unique_ptr<QThread> thread(QThread::create([build = std::move(build), bytes, error] {
        try {
            *bytes = build();
        } catch (...) {
            *error = std::current_exception();
        }
    }));
    thread->start();
    // Waits on the thread itself, not on a signal that may have been sent already.
    auto finished = qCoro(thread.get());
    co_await finished.waitForFinished();
    thread->wait();
    if (*error)
        std::rethrow_exception(*error);
    co_return *bytes;
}
