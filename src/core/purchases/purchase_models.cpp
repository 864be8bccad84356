#include "core/purchases/purchase_models.h"

#include "core/api/type_error.h"
#include "core/common/ist_time.h"
#include "core/common/json_date_time.h"
#include "core/common/paise.h"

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

// A purchase line's figures, and a purchase's and a preview's, in reading order.
constexpr GstFigures::Key purchaseLineGstKeys[] = {
    {&GstFigures::cgstPercent, "cgstPercent"}, {&GstFigures::sgstPercent, "sgstPercent"},
    {&GstFigures::igstPercent, "igstPercent"}, {&GstFigures::cgstAmount, "cgstAmount"},
    {&GstFigures::sgstAmount, "sgstAmount"},   {&GstFigures::igstAmount, "igstAmount"},
    {&GstFigures::taxableAmount, "lineTotal"},
};
// The rates a cart line sends.
constexpr GstFigures::Key purchaseCartRateKeys[] = {
    {&GstFigures::cgstPercent, "cgstPercent"},
    {&GstFigures::sgstPercent, "sgstPercent"},
    {&GstFigures::igstPercent, "igstPercent"},
};
constexpr GstFigures::Key purchaseGstKeys[] = {
    {&GstFigures::taxableAmount, "subtotal"},
    {&GstFigures::cgstAmount, "cgstAmount"},
    {&GstFigures::sgstAmount, "sgstAmount"},
    {&GstFigures::igstAmount, "igstAmount"},
};

} // namespace

PurchaseItemView PurchaseItemView::fromJson(const Json &json)
{
    PurchaseItemView item;
    item.id = jsonString(json, "id");
    item.productId = jsonString(json, "productId");
    item.productName = jsonString(json, "productName");
    item.quantity = jsonDouble(json, "quantity");
    item.purchaseRateAtPurchase = jsonDouble(json, "purchaseRateAtPurchase");
    static_cast<GstFigures &>(item) = GstFigures::fromJson(json, purchaseLineGstKeys);
    return item;
}

Purchase Purchase::fromJson(const Json &json)
{
    Purchase purchase;
    purchase.id = jsonString(json, "id");
    purchase.version = jsonOptionalInt(json, "version");
    purchase.type = jsonOptionalString(json, "type");
    purchase.supplierId = jsonOptionalString(json, "supplierId");
    purchase.supplierName = jsonString(json, "supplierName");
    purchase.supplierPhone = jsonOptionalString(json, "supplierPhone");
    purchase.supplierGstin = jsonOptionalString(json, "supplierGstin");
    purchase.referenceNumber = jsonOptionalString(json, "referenceNumber");
    purchase.purchaseDate = jsonDateTime(json, "purchaseDate");
    static_cast<GstFigures &>(purchase) = GstFigures::fromJson(json, purchaseGstKeys);
    purchase.grandTotal = jsonDouble(json, "grandTotal");
    purchase.paidAmount = jsonOptionalDouble(json, "paidAmount").value_or(0);
    purchase.dueAmount = jsonOptionalDouble(json, "dueAmount").value_or(0);
    purchase.paymentStatus = jsonOptionalString(json, "paymentStatus");
    purchase.notes = jsonOptionalString(json, "notes");
    purchase.convertedToPurchaseId = jsonOptionalString(json, "convertedToPurchaseId");
    purchase.items = recordsOf<PurchaseItemView>(jsonArray(json, "items"));
    if (const Json *payments = jsonOptionalArray(json, "payments"))
        purchase.payments = recordsOf<PurchasePayment>(*payments);
    purchase.hasReturns = jsonOptionalBool(json, "hasReturns").value_or(false);
    purchase.debitNotes = DueNote::listFromJson(json, "debitNotes", "debitNoteNumber");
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
    static_cast<GstFigures &>(preview) = GstFigures::fromJson(json, purchaseGstKeys);
    preview.grandTotal = jsonDouble(json, "grandTotal");
    return preview;
}

PurchaseCartLine PurchaseCartLine::fromItem(const PurchaseItemView &item)
{
    return {item.productId, item.productName, item.purchaseRateAtPurchase, item.cgstPercent,
            item.sgstPercent, item.igstPercent, item.quantity};
}

double PurchaseCartLine::estimatedGstAmount() const
{
    return sumRupees({estimatedCgstAmount(), estimatedSgstAmount(), estimatedIgstAmount()});
}

double PurchaseCartLine::estimatedTotal() const
{
    return sumRupees({lineAmount(), estimatedGstAmount()});
}

Json PurchaseCartLine::toJson() const
{
    Json body = Json::object();
    body["productId"] = ::toJson(productId);
    body["quantity"] = quantity;
    body["purchaseRate"] = purchaseRate;
    const GstFigures rates{.cgstPercent = cgstPercent, .sgstPercent = sgstPercent, .igstPercent = igstPercent};
    rates.toJson(body, purchaseCartRateKeys);
    return body;
}

Json PurchaseInput::toJson() const
{
    Json body = Json::object();
    if (supplierId)
        body["supplierId"] = ::toJson(*supplierId);
    body["supplierName"] = ::toJson(supplierName);
    putNonEmptyText(body, "supplierPhone", supplierPhone);
    putNonEmptyText(body, "supplierGstin", supplierGstin);
    putNonEmptyText(body, "referenceNumber", referenceNumber);
    body["purchaseDate"] = ::toJson(jsonDateTimeText(
        keptPurchaseDate ? *keptPurchaseDate
                         : startOfIstDayForDate(purchaseDate.year(), purchaseDate.month(), purchaseDate.day())));
    body["items"] = arrayOf(items);
    if (!payments.isEmpty())
        body["payments"] = arrayOf(payments);
    putNonEmptyText(body, "notes", notes);
    return body;
}

Json UpdatePurchaseInput::toJson() const
{
    Json body = input.toJson();
    if (removesPayments && input.payments.isEmpty())
        body["payments"] = Json::array();
    body["reason"] = ::toJson(reason);
    return body;
}

Json PurchaseOrderInput::toJson() const
{
    Json body = Json::object();
    if (supplierId)
        body["supplierId"] = ::toJson(*supplierId);
    body["supplierName"] = ::toJson(supplierName);
    putNonEmptyText(body, "supplierPhone", supplierPhone);
    putNonEmptyText(body, "supplierGstin", supplierGstin);
    body["items"] = arrayOf(items);
    putNonEmptyText(body, "notes", notes);
    return body;
}
