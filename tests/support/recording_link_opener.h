#pragma once

#include "platform/links/link_opener.h"

#include <QList>

class RecordingLinkOpener : public LinkOpener {
public:
    bool open(const QUrl &url, Mode mode) override;

    struct Opened {
        QUrl url;
        Mode mode;
    };
    QList<Opened> opened;
    bool accept = true;
};
