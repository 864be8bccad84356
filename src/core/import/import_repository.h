#pragma once

#include "core/api/api_client.h"
#include "core/import/import_models.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Column index -> field key, in the order the entries are to be sent.
using ImportMapping = QList<std::pair<qint64, QString>>;

// The "/import" family: the two uploads of a bulk import. The entity is the record kind's plural
// word ("products"). Both send the file as the part "file" under its base name (the text after
// the last "/" or "\"), so no folder of the user's machine leaves it.
//
// Failures: ApiException for a reply outside 2xx; TypeError or FormatError for a reply that does
// not parse.
class ImportRepository {
public:
    explicit ImportRepository(ApiClient api);

    // The file's headers, sample rows, row count, the entity's fields and the suggested mapping.
    QCoro::Task<ImportPreviewResult> preview(QString bearerToken, QString entity, QByteArray fileBytes,
                                             QString fileName) const;
    // Imports the file with the mapping, sent as the one text field "mapping": compact JSON of the
    // column numbers in decimal to the keys, in the mapping's order ({} when empty). The key is the
    // user's action's, the same on every try of it: an import whose reply was lost, sent again,
    // imports nothing twice.
    QCoro::Task<ImportResult> apply(QString bearerToken, QString entity, QByteArray fileBytes, QString fileName,
                                    ImportMapping mapping, QString idempotencyKey) const;

private:
    ApiClient m_api;
};
