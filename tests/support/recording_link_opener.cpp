#include "support/recording_link_opener.h"

bool RecordingLinkOpener::open(const QUrl &url, Mode mode)
{
    opened.append({url, mode});
    if (whileOpening)
        whileOpening();
    return accept;
}
