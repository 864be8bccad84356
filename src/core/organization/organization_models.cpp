#include "core/organization/organization_models.h"

Organization Organization::fromJson(const Json &json)
{
    Organization org;
    org.id = jsonString(json, "id");
    org.version = jsonOptionalInt(json, "version");
    org.name = jsonString(json, "name");
    org.logoUrl = jsonOptionalString(json, "logoUrl");
    org.address = jsonOptionalString(json, "address");
    org.phone = jsonOptionalString(json, "phone");
    org.email = jsonOptionalString(json, "email");
    org.gstin = jsonOptionalString(json, "gstin");
    org.glsEnabled = jsonOptionalBool(json, "glsEnabled").value_or(false);
    org.invoiceTheme = jsonOptionalString(json, "invoiceTheme").value_or(org.invoiceTheme);
    org.invoicePrefix = jsonOptionalString(json, "invoicePrefix").value_or(org.invoicePrefix);
    org.nextInvoiceSequence = jsonOptionalInt(json, "nextInvoiceSequence").value_or(1);
    return org;
}

OrganizationMembership OrganizationMembership::fromJson(const Json &json)
{
    OrganizationMembership membership{Organization::fromJson(jsonObject(json, "organization")),
                                      jsonString(json, "role")};
    (void)jsonString(json, "status");
    (void)PermissionMap::fromJson(jsonObject(json, "permissions"));
    return membership;
}

ActiveOrganization ActiveOrganization::fromJson(const Json &json)
{
    return {Organization::fromJson(jsonObject(json, "organization")), jsonString(json, "role"),
            PermissionMap::fromJson(jsonObject(json, "permissions"))};
}

OrganizationInput OrganizationInput::from(const Organization &record)
{
    OrganizationInput input;
    input.name = record.name;
    input.address = record.address;
    input.phone = record.phone;
    input.email = record.email;
    input.gstin = record.gstin;
    input.glsEnabled = record.glsEnabled;
    input.invoiceTheme = record.invoiceTheme;
    return input;
}

Json OrganizationInput::toJson() const
{
    Json json = Json::object();
    json["name"] = ::toJson(name);
    const auto text = [&json](const char *key, const std::optional<QString> &value) {
        if (value && !value->isEmpty())
            json[key] = ::toJson(*value);
    };
    text("address", address);
    text("phone", phone);
    text("email", email);
    text("gstin", gstin);
    if (glsEnabled)
        json["glsEnabled"] = *glsEnabled;
    if (invoiceTheme)
        json["invoiceTheme"] = ::toJson(*invoiceTheme);
    if (invoicePrefix)
        json["invoicePrefix"] = ::toJson(*invoicePrefix);
    if (nextInvoiceSequence)
        json["nextInvoiceSequence"] = *nextInvoiceSequence;
    return json;
}
