#pragma once

#include <QByteArray>

#include <qcorotask.h>

#include <functional>

// Runs a PDF build on a worker thread, so the caller's event loop keeps answering while a long
// document is laid out and painted. build must own copies of everything it reads. Raises what
// build raises.
QCoro::Task<QByteArray> buildPdfOffThread(std::function<QByteArray()> build);
