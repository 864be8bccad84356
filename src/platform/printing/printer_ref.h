#pragma once

#include <QString>

// A printer as the print service knows it. url is the service's own identifier (the system's
// printer name); callers store it and hand it back unchanged.
struct PrinterRef {
    QString url;
    QString name;
    bool isAvailable = true;
    bool isDefault = false;

    friend bool operator==(const PrinterRef &, const PrinterRef &) = default;
};
