#pragma once

#include "platform/links/link_opener.h"

#include <QList>

#include <functional>

class RecordingLinkOpener : public LinkOpener {
public:
    bool open(const QUrl &url, Mode mode) override;

    struct Opened {
        QUrl url;
        Mode mode;
    };
    QList<Opened> opened;
    bool accept = true;
    // Runs as a link opens: another program taking the keyboard meanwhile.
    std::function<void()> whileOpening;
};
