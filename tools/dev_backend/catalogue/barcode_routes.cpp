#include "dev_backend/catalogue/barcode_routes.h"

#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

namespace devbackend {

namespace {

Json barcodeJson(CatalogStore &catalog, const CatalogStore::StoredBarcode &b)
{
    const CatalogStore::Product *product = b.productId ? catalog.product(*b.productId) : nullptr;
    return Json{
        {"id", b.id},
        {"value", b.value},
        {"productId", product ? Json(product->id) : Json(nullptr)},
        {"productName", product ? Json(product->name) : Json(nullptr)},
        {"createdAt", b.createdAt},
    };
}

const RouteAccess barcodeAccess = RouteAccess::of("barcodes");

// The barcode the path names, or null after answering 404.
CatalogStore::StoredBarcode *pathBarcode(RouteCall &call)
{
    CatalogStore::StoredBarcode *barcode = call.catalog().storedBarcode(call.pathPart());
    if (!barcode)
        call.refuse(404, "Barcode not found");
    return barcode;
}

void listBarcodes(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    const bool unlinkedOnly = call.param("unlinked") == "true";
    Json list = Json::array();
    for (const auto &b : catalog.barcodes) {
        if (!unlinkedOnly || !b.productId)
            list.push_back(barcodeJson(catalog, b));
    }
    call.reply(200, list);
}

void createBarcode(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    const auto body = call.body();
    if (!body)
        return;
    std::string value;
    if (const auto it = body->find("value"); it != body->end() && !it->is_null()) {
        if (!it->is_string()) {
            call.refuse(422, "value must be text");
            return;
        }
        value = trimSpaces(it->get<std::string>());
    }
    if (value.empty()) {
        value = catalog.generatedBarcodeValue(call.store().nextId.next());
    } else if (const std::string error = catalog.barcodeValueError(value, {}); !error.empty()) {
        call.refuse(422, error);
        return;
    }
    catalog.barcodes.push_back({call.newId("bc_"), value, std::nullopt, call.now()});
    call.reply(201, barcodeJson(catalog, catalog.barcodes.back()));
}

// The barcode the path names, as the family sends it.
std::optional<Json> currentBarcode(RouteCall &call)
{
    if (const CatalogStore::StoredBarcode *barcode = call.catalog().storedBarcode(call.pathPart()))
        return barcodeJson(call.catalog(), *barcode);
    return std::nullopt;
}

void updateBarcode(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    CatalogStore::StoredBarcode *barcode = pathBarcode(call);
    if (!barcode)
        return;
    const auto body = call.body();
    if (!body)
        return;
    const auto value = call.textMember(*body, "value");
    if (!value)
        return;
    const std::string trimmed = trimSpaces(*value);
    if (const std::string error = catalog.barcodeValueError(trimmed, barcode->id); !error.empty()) {
        call.refuse(422, error);
        return;
    }
    barcode->value = trimmed;
    if (barcode->productId) {
        if (CatalogStore::Product *product = catalog.product(*barcode->productId))
            catalog.linkBarcode(*barcode, *product);
    }
    call.reply(200, barcodeJson(catalog, *barcode));
}

void deleteBarcode(RouteCall &call)
{
    CatalogStore::StoredBarcode *barcode = pathBarcode(call);
    if (!barcode)
        return;
    if (barcode->productId) {
        call.refuse(422, "This barcode is connected to a product. Disconnect it first.");
        return;
    }
    const std::string id = barcode->id;
    std::erase_if(call.catalog().barcodes, [&](const auto &b) { return b.id == id; });
    call.replyEmpty(204);
}

void connectBarcode(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    CatalogStore::StoredBarcode *barcode = pathBarcode(call);
    if (!barcode)
        return;
    const auto body = call.body();
    if (!body)
        return;
    const auto productId = call.textMember(*body, "productId");
    if (!productId)
        return;
    CatalogStore::Product *product = catalog.product(*productId);
    if (!product) {
        call.refuse(404, "Product not found");
        return;
    }
    if (barcode->productId) {
        call.refuse(422, "This barcode is already connected to a product");
        return;
    }
    if (product->barcode) {
        call.refuse(422, product->name + " already has a barcode");
        return;
    }
    catalog.linkBarcode(*barcode, *product);
    call.reply(200, barcodeJson(catalog, *barcode));
}

void disconnectBarcode(RouteCall &call)
{
    CatalogStore &catalog = call.catalog();
    CatalogStore::StoredBarcode *barcode = pathBarcode(call);
    if (!barcode)
        return;
    if (barcode->productId) {
        if (CatalogStore::Product *product = catalog.product(*barcode->productId))
            catalog.unlinkBarcode(*product);
        barcode->productId.reset();
    }
    call.reply(200, barcodeJson(catalog, *barcode));
}

} // namespace

void registerBarcodeRoutes(RouteTable &routes)
{
    // The product form offers the free ones.
    routes.get("/barcodes", barcodeAccess.alsoReadBy({"products"}), listBarcodes);
    const TextFields barcode{{"value", TextKind::Line, "Barcode value"}};
    routes.post("/barcodes", barcodeAccess, barcode, createBarcode);
    routes.patch(R"(/barcodes/([^/]+))", barcodeAccess, barcode, updateBarcode, currentBarcode);
    routes.remove(R"(/barcodes/([^/]+))", barcodeAccess, deleteBarcode);
    routes.post(R"(/barcodes/([^/]+)/connect)", barcodeAccess, {}, connectBarcode);
    routes.post(R"(/barcodes/([^/]+)/disconnect)", barcodeAccess, {}, disconnectBarcode);
}

} // namespace devbackend
