#include "core/party_payments/party_payment_models.h"

#include "core/common/json_date_time.h"

PartyPayment PartyPayment::fromJson(const Json &json)
{
    // Checked for their shape only: a record without them is not a payment of this family.
    jsonString(json, "id");
    jsonString(json, "direction");
    jsonString(json, "accountId");
    jsonOptionalString(json, "customerId");
    jsonOptionalString(json, "supplierId");

    PartyPayment payment;
    payment.partyName = jsonString(json, "partyName");
    payment.amount = jsonDouble(json, "amount");
    payment.note = jsonOptionalString(json, "note");
    payment.paymentDate = jsonDateTime(json, "paymentDate");
    return payment;
}

PartyPaymentPage PartyPaymentPage::fromJson(const Json &json)
{
    const Json &array = jsonArray(json, "items");
    PartyPaymentPage page;
    page.items.reserve(static_cast<qsizetype>(array.size()));
    for (const Json &item : array)
        page.items.append(PartyPayment::fromJson(item));
    page.total = jsonInt(json, "total");
    return page;
}

Json CreatePartyPaymentInput::toJson() const
{
    Json body = Json::object();
    if (customerId)
        body["customerId"] = ::toJson(*customerId);
    if (supplierId)
        body["supplierId"] = ::toJson(*supplierId);
    if (partyName && !partyName->isEmpty())
        body["partyName"] = ::toJson(*partyName);
    body["accountId"] = ::toJson(accountId);
    body["amount"] = amount;
    if (note && !note->isEmpty())
        body["note"] = ::toJson(*note);
    return body;
}
