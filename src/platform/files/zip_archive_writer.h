#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

// A ZIP archive built in memory: named entries, each dated, compressed with the library's
// default method. Failures raise FileError.
class ZipArchiveWriter {
public:
    ZipArchiveWriter();
    ~ZipArchiveWriter();
    ZipArchiveWriter(const ZipArchiveWriter &) = delete;
    ZipArchiveWriter &operator=(const ZipArchiveWriter &) = delete;

    void addEntry(const QString &name, QByteArray bytes, const QDateTime &modified);
    // The archive's bytes; the writer takes no more entries afterwards.
    QByteArray encode();

private:
    struct State;
    std::unique_ptr<State> m_state;
};
