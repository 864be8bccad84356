#include "core/parties/party_models.h"

Party Party::fromJson(const Json &json)
{
    Party party;
    party.id = jsonString(json, "id");
    party.version = jsonOptionalInt(json, "version");
    party.name = jsonString(json, "name");
    party.phone = jsonOptionalString(json, "phone");
    party.email = jsonOptionalString(json, "email");
    party.gstin = jsonOptionalString(json, "gstin");
    party.address = jsonOptionalString(json, "address");
    return party;
}

Json PartyInput::toJson() const
{
    Json body = Json::object();
    body["name"] = ::toJson(name);
    putNonEmptyText(body, "phone", phone);
    putNonEmptyText(body, "email", email);
    putNonEmptyText(body, "gstin", gstin);
    putNonEmptyText(body, "address", address);
    return body;
}

PartyPage PartyPage::fromJson(const Json &json)
{
    const Json &array = jsonArray(json, "items");
    PartyPage page;
    page.items.reserve(static_cast<qsizetype>(array.size()));
    for (const Json &item : array)
        page.items.append(Party::fromJson(item));
    page.total = jsonInt(json, "total");
    return page;
}
