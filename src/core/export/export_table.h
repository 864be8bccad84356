#pragma once

#include "core/api/json.h"

#include <QList>
#include <QStringList>

// A dataset as the back-end sends it for a PDF: the column headers, then rows of cells of any
// JSON kind (null for an empty cell). Both keys are required.
struct ExportTable {
    QStringList headers;
    QList<QList<Json>> rows;

    // Raises TypeError when a key is missing or of another shape.
    static ExportTable fromJson(const Json &json);
};
