#pragma once

#include <QUrl>

// Hands links to the operating system.
class LinkOpener {
public:
    enum class Mode {
        PlatformDefault,     // the platform's default handler for the link
        ExternalApplication, // an application outside this one (the browser, WhatsApp)
    };

    virtual ~LinkOpener() = default;

    // True when the system accepted the link.
    virtual bool open(const QUrl &url, Mode mode) = 0;
};
