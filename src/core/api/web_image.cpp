/*
 * Turns a web address into a picture with a single GET, reducing every failure to a null image.
 */
#include "core/api/web_image.h"

#include "platform/links/web_link.h"

QCoro::Task<QImage> fetchWebImage(std::shared_ptr<HttpClient> http, QString url)
{
    QImage image;
    try {
        const QUrl address = webLinkUrl(url);
        if (address.isEmpty())
            co_return image;
        HttpRequest request;
        request.method = QByteArrayLiteral("GET");
        request.url = address;
        const HttpResponse response = co_await http->send(std::move(request));
        // Bytes that cannot be decoded leave the image null, the same result as a refused status.
        if (response.statusCode >= 200 && response.statusCode < 300)
            image.loadFromData(response.body);
    } catch (...) {
        image = QImage();
    }
    co_return image;
}
