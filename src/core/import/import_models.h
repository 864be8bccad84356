#pragma once

#include "core/api/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// One field a kind of record can take from an import file.
struct ImportFieldDef {
    QString key; // what the mapping sends back
    QString label;
    bool required = false;

    static ImportFieldDef fromJson(const Json &json);
    bool operator==(const ImportFieldDef &) const = default;
};

// The back-end's preview of an import file. Every member is required; a member of the wrong
// type (a decimal for an integer, a null) raises TypeError.
struct ImportPreviewResult {
    QStringList headers; // the position is the column index used everywhere else
    QList<QStringList> sampleRows; // a row may be shorter than headers
    qint64 totalRows = 0;
    QList<ImportFieldDef> fields; // in the order the wizard lists them
    // Column index -> field key, in the order the back-end wrote them.
    QList<std::pair<qint64, QString>> suggestedMapping;

    static ImportPreviewResult fromJson(const Json &json);
    bool operator==(const ImportPreviewResult &) const = default;
};

// One problem the back-end reported while importing; the row number is the back-end's own.
struct ImportRowError {
    qint64 row = 0;
    QString message;

    static ImportRowError fromJson(const Json &json);
    bool operator==(const ImportRowError &) const = default;
};

// The back-end's report of a finished import, and what the wizard hands back to its caller.
struct ImportResult {
    qint64 totalRows = 0;
    qint64 created = 0;
    qint64 updated = 0;
    qint64 failed = 0;
    QList<ImportRowError> errors;

    static ImportResult fromJson(const Json &json);
    // Whether the caller's list has anything new to show.
    bool changedRecords() const { return created > 0 || updated > 0; }
    bool operator==(const ImportResult &) const = default;
};
