#pragma once

#include "platform/links/link_opener.h"

#include <QString>
#include <QUrl>

// Links that come from the back-end (an update's download page, a banner's target) are opened
// only as web pages: anything else (javascript:, file:, a custom scheme) could run or reveal
// something on this machine.

// The link as a URL when it is a valid absolute http or https URL with a host; otherwise an empty URL.
QUrl webLinkUrl(const QString &link);

// Opens link with opener in mode when it is a web link. False when it is not one or the opener
// refused it.
bool openWebLink(LinkOpener &opener, const QString &link, LinkOpener::Mode mode);
