#include "core/purchases/purchase_models.h"

#include "core/api/type_error.h"
#include "core/common/ist_time.h"
#include "core/common/json_date_time.h"

namespace {

template <typename T>
QList<T> recordsOf(const Json &array)
{
    QList<T> records;
    records.reserve(static_cast<qsizetype>(array.size()));
    for (const Json &element : array) {
        if (!element.is_object())
            throw TypeError(QStringLiteral("Expected a JSON object in a list"));
        records.append(T::fromJson(element));
    }
    return records;
}

template <typename T>
Json arrayOf(const QList<T> &records)
{
    Json list = Json::array();
    for (const T &record : records)
        list.push_back(record.toJson());
    return list;
}

void putText(Json &body, const char *key, const std::optional<QString> &text)
{
    if (text && !text->isEmpty())
        body[key] = toJson(*text);
}

} // namespace

PurchaseItemView PurchaseItemView::fromJson(const Json &json)
{
    PurchaseItemView item;
    item.id = jsonString(json, "id");
    item.productId = jsonString(json, "productId");
    item.productName = jsonString(json, "productName");
    item.quantity = jsonDouble(json, "quantity");
    item.purchaseRateAtPurchase = jsonDouble(json, "purchaseRateAtPurchase");
    item.cgstPercent = jsonDouble(json, "cgstPercent");
    item.sgstPercent = jsonDouble(json, "sgstPercent");
    item.igstPercent = jsonDouble(json, "igstPercent");
    item.cgstAmount = jsonDouble(json, "cgstAmount");
    item.sgstAmount = jsonDouble(json, "sgstAmount");
    item.igstAmount = jsonDouble(json, "igstAmount");
    item.lineTotal = jsonDouble(json, "lineTotal");
    return item;
}

PurchasePayment PurchasePayment::fromJson(const Json &json)
{
    (void)jsonString(json, "id");
    PurchasePayment payment;
    payment.accountId = jsonString(json, "accountId");
    payment.amount = jsonDouble(json, "amount");
    (void)jsonDateTime(json, "paymentDate");
    return payment;
}

Purchase Purchase::fromJson(const Json &json)
{
    Purchase purchase;
    purchase.id = jsonString(json, "id");
    purchase.type = jsonOptionalString(json, "type");
    purchase.supplierId = jsonOptionalString(json, "supplierId");
    purchase.supplierName = jsonString(json, "supplierName");
    purchase.supplierPhone = jsonOptionalString(json, "supplierPhone");
    purchase.supplierGstin = jsonOptionalString(json, "supplierGstin");
    purchase.referenceNumber = jsonOptionalString(json, "referenceNumber");
    purchase.purchaseDate = jsonDateTime(json, "purchaseDate");
    purchase.subtotal = jsonDouble(json, "subtotal");
    purchase.cgstAmount = jsonDouble(json, "cgstAmount");
    purchase.sgstAmount = jsonDouble(json, "sgstAmount");
    purchase.igstAmount = jsonDouble(json, "igstAmount");
    purchase.grandTotal = jsonDouble(json, "grandTotal");
    purchase.paidAmount = jsonOptionalDouble(json, "paidAmount").value_or(0);
    purchase.dueAmount = jsonOptionalDouble(json, "dueAmount").value_or(0);
    purchase.paymentStatus = jsonOptionalString(json, "paymentStatus");
    purchase.notes = jsonOptionalString(json, "notes");
    purchase.convertedToPurchaseId = jsonOptionalString(json, "convertedToPurchaseId");
    purchase.items = recordsOf<PurchaseItemView>(jsonArray(json, "items"));
    if (const Json *payments = jsonOptionalArray(json, "payments"))
        purchase.payments = recordsOf<PurchasePayment>(*payments);
    return purchase;
}

PurchaseListItem PurchaseListItem::fromJson(const Json &json)
{
    PurchaseListItem item;
    item.id = jsonString(json, "id");
    item.supplierId = jsonOptionalString(json, "supplierId");
    item.supplierName = jsonString(json, "supplierName");
    item.supplierPhone = jsonOptionalString(json, "supplierPhone");
    item.referenceNumber = jsonOptionalString(json, "referenceNumber");
    item.purchaseDate = jsonDateTime(json, "purchaseDate");
    item.subtotal = jsonDouble(json, "subtotal");
    item.grandTotal = jsonDouble(json, "grandTotal");
    item.paidAmount = jsonOptionalDouble(json, "paidAmount").value_or(0);
    item.dueAmount = jsonOptionalDouble(json, "dueAmount").value_or(0);
    item.paymentStatus = jsonOptionalString(json, "paymentStatus");
    item.convertedToPurchaseId = jsonOptionalString(json, "convertedToPurchaseId");
    return item;
}

PurchasePage PurchasePage::fromJson(const Json &json)
{
    PurchasePage page;
    page.items = recordsOf<PurchaseListItem>(jsonArray(json, "items"));
    page.total = jsonInt(json, "total");
    return page;
}

PurchasePreview PurchasePreview::fromJson(const Json &json)
{
    PurchasePreview preview;
    preview.subtotal = jsonDouble(json, "subtotal");
    preview.cgstAmount = jsonDouble(json, "cgstAmount");
    preview.sgstAmount = jsonDouble(json, "sgstAmount");
    preview.igstAmount = jsonDouble(json, "igstAmount");
    preview.grandTotal = jsonDouble(json, "grandTotal");
    return preview;
}

PurchaseCartLine PurchaseCartLine::fromItem(const PurchaseItemView &item)
{
    return {item.productId, item.productName, item.purchaseRateAtPurchase, item.cgstPercent,
            item.sgstPercent, item.igstPercent, item.quantity};
}

Json PurchaseCartLine::toJson() const
{
    Json body = Json::object();
    body["productId"] = ::toJson(productId);
    body["quantity"] = quantity;
    body["purchaseRate"] = purchaseRate;
    body["cgstPercent"] = cgstPercent;
    body["sgstPercent"] = sgstPercent;
    body["igstPercent"] = igstPercent;
    return body;
}

Json PurchasePaymentInput::toJson() const
{
    Json body = Json::object();
    body["accountId"] = ::toJson(accountId);
    body["amount"] = amount;
    return body;
}

Json PurchaseInput::toJson() const
{
    Json body = Json::object();
    if (supplierId)
        body["supplierId"] = ::toJson(*supplierId);
    body["supplierName"] = ::toJson(supplierName);
    putText(body, "supplierPhone", supplierPhone);
    putText(body, "supplierGstin", supplierGstin);
    putText(body, "referenceNumber", referenceNumber);
    body["purchaseDate"] = ::toJson(
        jsonDateTimeText(startOfIstDayForDate(purchaseDate.year(), purchaseDate.month(), purchaseDate.day())));
    body["items"] = arrayOf(items);
    if (!payments.isEmpty())
        body["payments"] = arrayOf(payments);
    putText(body, "notes", notes);
    return body;
}

Json UpdatePurchaseInput::toJson() const
{
    Json body = input.toJson();
    switch (payments) {
    case UpdatePayments::asInput:
        break;
    case UpdatePayments::keepRecorded:
        body.erase("payments");
        break;
    case UpdatePayments::removeAll:
        body["payments"] = Json::array();
        break;
    }
    body["reason"] = ::toJson(reason);
    return body;
}

Json PurchaseOrderInput::toJson() const
{
    Json body = Json::object();
    if (supplierId)
        body["supplierId"] = ::toJson(*supplierId);
    body["supplierName"] = ::toJson(supplierName);
    putText(body, "supplierPhone", supplierPhone);
    putText(body, "supplierGstin", supplierGstin);
    body["items"] = arrayOf(items);
    putText(body, "notes", notes);
    return body;
}
