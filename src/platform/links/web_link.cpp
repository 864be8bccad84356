#include "platform/links/web_link.h"

QUrl webLinkUrl(const QString &link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    // QUrl lower-cases the scheme.
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return {};
    return url;
}

bool openWebLink(LinkOpener &opener, const QString &link, LinkOpener::Mode mode)
{
    const QUrl url = webLinkUrl(link);
    return !url.isEmpty() && opener.open(url, mode);
}
