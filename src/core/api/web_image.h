#pragma once

#include "core/api/http_client.h"

#include <QImage>
#include <QString>

#include <qcorotask.h>

#include <memory>

// The picture at a back-end's http or https address, fetched through http. A null image for any
// other address, a reply outside 2xx, a failed request or bytes that are not a picture; it never
// raises.
QCoro::Task<QImage> fetchWebImage(std::shared_ptr<HttpClient> http, QString url);
