#pragma once

#include <QString>

#include <initializer_list>

// The path of a REST call, built from raw segments, each percent-encoded here as a URI component
// (encodePathSegment): ApiPath{"organizations", id, "logo"} gives "/organizations/<id>/logo"
// whatever the id holds. Hand segments in as they are; one encoded before would be encoded twice.
// A query goes after it with QueryString::appendTo.
//
// An empty, "." or ".." segment raises FormatError: it would name another resource, since URL
// handling (Qt's included) resolves dot segments even when they are percent-encoded.
class ApiPath {
public:
    ApiPath(std::initializer_list<QString> segments);

    // "/a/b", encoded.
    QString toString() const { return m_path; }
    // So ApiClient and QueryString take it where they take a path.
    operator QString() const { return m_path; }

private:
    QString m_path;
};
