#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A document could not be built or written: an unreadable font or image, a value that cannot
// be drawn as a barcode, a failed write.
class PdfError : public std::exception {
public:
    explicit PdfError(QString message);

    const char *what() const noexcept override;
    QString message() const { return m_message; }

private:
    QString m_message;
    QByteArray m_what;
};
