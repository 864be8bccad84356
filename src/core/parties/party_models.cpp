#include "core/parties/party_models.h"

namespace {

void putText(Json &body, const char *key, const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        body[key] = toJson(*value);
}

} // namespace

Party Party::fromJson(const Json &json)
{
    Party party;
    party.id = jsonString(json, "id");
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
    putText(body, "phone", phone);
    putText(body, "email", email);
    putText(body, "gstin", gstin);
    putText(body, "address", address);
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
