#pragma once

#include "core/api/json.h"
#include "core/permissions/permission_map.h"

#include <QString>

#include <optional>

// A store, as the back-end sends it. Missing optional keys take their defaults; a required key
// that is missing or any key of another JSON type is a TypeError.
struct Organization {
    QString id;
    QString name;
    std::optional<QString> logoUrl;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> gstin;
    bool glsEnabled = false;
    QString invoiceTheme = QStringLiteral("classic");
    QString invoicePrefix = QStringLiteral("INV-");
    qint64 nextInvoiceSequence = 1;
    // The version the record was read at, sent back with an edit of it; none from a back-end
    // that sends none.
    std::optional<qint64> version = std::nullopt;

    static Organization fromJson(const Json &json);
    bool operator==(const Organization &) const = default;
};

// One store of the user with the member's role code. "status" and "permissions" must be present
// and well-typed, though the record keeps neither.
struct OrganizationMembership {
    Organization organization;
    QString role;

    static OrganizationMembership fromJson(const Json &json);
};

// The reply of the active-store read.
struct ActiveOrganization {
    Organization organization;
    QString role;
    PermissionMap permissions;

    static ActiveOrganization fromJson(const Json &json);
};

// The body of store creation and update. Nothing is trimmed here: callers trim.
struct OrganizationInput {
    QString name;
    std::optional<QString> address;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> gstin;
    std::optional<bool> glsEnabled;
    std::optional<QString> invoiceTheme;
    std::optional<QString> invoicePrefix;
    std::optional<qint64> nextInvoiceSequence;

    // The store's whole profile as it stands (contact texts, GLS switch and invoice design), to
    // change one part of it without touching the rest; numbering stays unset.
    static OrganizationInput from(const Organization &record);

    // "name" always; the four contact texts only when not empty; the other four whenever set
    // (an empty prefix included).
    Json toJson() const;
};

// Where the choice of a store stands. LoadFailed: the list of stores could not be had; the
// user may try again.
enum class OrganizationStatus { Unknown, None, NeedsSelection, Ready, LoadFailed };
