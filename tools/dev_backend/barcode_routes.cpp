/*
 * Lists, creates, renames, deletes, connects and disconnects the barcodes of a store's catalogue.
 * Each handler takes the backend's mutex first and keeps it to the end, since it works on
 * references into the catalogue. Changes to one barcode start in barcodeToChange, which finds the
 * catalogue and then the barcode. A connection shows on both sides, in the barcode's productId and
 * the product's barcode, so it is made and undone through the catalogue's linkBarcode and
 * unlinkBarcode.
 */
#include "barcode_routes.h"

#include "catalog_access.h"
#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

namespace devbackend {

namespace {

Json barcodeJson(CatalogStore &catalog, const CatalogStore::StoredBarcode &b)
{
    // The product is looked up for each reply, so its name is the current one. When the id matches
    // no product, both product fields are null, just as for a barcode without a product.
    const CatalogStore::Product *product = b.productId ? catalog.product(*b.productId) : nullptr;
    return Json{
        {"id", b.id},
        {"value", b.value},
        {"productId", product ? Json(product->id) : Json(nullptr)},
        {"productName", product ? Json(product->name) : Json(nullptr)},
        {"createdAt", b.createdAt},
    };
}

// Holds references, not copies, so that changes reach the catalogue. They are good only while the
// mutex is held and the barcode is still in the list.
struct BarcodeTarget {
    CatalogStore &catalog;
    CatalogStore::StoredBarcode &barcode;
};

// The catalogue and the barcode the path names, for a change: none after answering 401, 403
// (no manage rights on barcodes) or 404.
std::optional<BarcodeTarget> barcodeToChange(DevBackend &backend, const httplib::Request &req, httplib::Response &res)
{
    // Rights come before the lookup, so a caller without them is not told whether the barcode
    // exists.
    CatalogStore *catalog = managedCatalog(backend, req, res, "barcodes");
    if (!catalog)
        return std::nullopt;
    // The first capture of the route's pattern, the id between the slashes; matches[0] would be
    // the whole path.
    CatalogStore::StoredBarcode *barcode = catalog->storedBarcode(req.matches[1]);
    if (!barcode) {
        sendError(res, 404, "Barcode not found");
        return std::nullopt;
    }
    return BarcodeTarget{*catalog, *barcode};
}

} // namespace

void registerBarcodeRoutes(httplib::Server &server, DevBackend &backend)
{
    server.Get("/barcodes", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CatalogStore *catalog = storeCatalog(backend, req, res);
        if (!catalog)
            return;
        // Only the exact word "true" filters; anything else, or no parameter, lists all barcodes.
        const bool unlinkedOnly = req.get_param_value("unlinked") == "true";
        Json list = Json::array();
        for (const auto &b : catalog->barcodes) {
            if (!unlinkedOnly || !b.productId)
                list.push_back(barcodeJson(*catalog, b));
        }
        sendJson(res, 200, list);
    });

    server.Post("/barcodes", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        CatalogStore *catalog = managedCatalog(backend, req, res, "barcodes");
        if (!catalog)
            return;
        const auto body = objectBody(req, res);
        if (!body)
            return;
        std::string value;
        // A missing, null or blank value asks for a generated one, and only a value of another
        // type is an error. A value of spaces is trimmed to nothing and so counts as blank.
        if (const auto it = body->find("value"); it != body->end() && !it->is_null()) {
            if (!it->is_string()) {
                sendError(res, 422, "value must be text");
                return;
            }
            value = trimSpaces(it->get<std::string>());
        }
        DemoStore &store = backend.store();
        if (value.empty()) {
            value = catalog->generatedBarcodeValue(store.nextId);
        } else if (const std::string error = catalog->barcodeValueError(value, {}); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        // A new barcode starts without a product; connecting is a step of its own.
        catalog->barcodes.push_back({store.newId("bc_"), value, std::nullopt, isoInstant(backend.now())});
        sendJson(res, 201, barcodeJson(*catalog, catalog->barcodes.back()));
    });

    server.Patch(R"(/barcodes/([^/]+))", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const auto target = barcodeToChange(backend, req, res);
        if (!target)
            return;
        CatalogStore &catalog = target->catalog;
        CatalogStore::StoredBarcode &barcode = target->barcode;
        const auto body = objectBody(req, res);
        if (!body)
            return;
        const auto value = textMember(*body, "value", res);
        if (!value)
            return;
        const std::string trimmed = trimSpaces(*value);
        // The barcode's own id goes along, where creation has none to give. The check comes before
        // the assignment, so a refused value leaves the old one standing.
        if (const std::string error = catalog.barcodeValueError(trimmed, barcode.id); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        barcode.value = trimmed;
        // A connected barcode is linked again once its value has changed, so that linkBarcode runs
        // with the new value. Doing it before the assignment would pass on the old one.
        if (barcode.productId) {
            if (CatalogStore::Product *product = catalog.product(*barcode.productId))
                catalog.linkBarcode(barcode, *product);
        }
        sendJson(res, 200, barcodeJson(catalog, barcode));
    });

    server.Delete(R"(/barcodes/([^/]+))", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const auto target = barcodeToChange(backend, req, res);
        if (!target)
            return;
        CatalogStore &catalog = target->catalog;
        CatalogStore::StoredBarcode &barcode = target->barcode;
        // Deleting a connected barcode would leave the product's side of the connection behind,
        // hence the refusal until it is disconnected.
        if (barcode.productId) {
            sendError(res, 422, "This barcode is connected to a product. Disconnect it first.");
            return;
        }
        // A copy is needed: barcode refers to an element of the list, and erase_if moves elements
        // while it still compares ids.
        const std::string id = barcode.id;
        std::erase_if(catalog.barcodes, [&](const auto &b) { return b.id == id; });
        res.status = 204;
    });

    server.Post(R"(/barcodes/([^/]+)/connect)", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const auto target = barcodeToChange(backend, req, res);
        if (!target)
            return;
        CatalogStore &catalog = target->catalog;
        CatalogStore::StoredBarcode &barcode = target->barcode;
        const auto body = objectBody(req, res);
        if (!body)
            return;
        const auto productId = textMember(*body, "productId", res);
        if (!productId)
            return;
        // The product is looked up first, so an unknown product answers 404 even when the barcode
        // is already taken.
        CatalogStore::Product *product = catalog.product(*productId);
        if (!product) {
            sendError(res, 404, "Product not found");
            return;
        }
        // This check and the next keep the connection one to one: both sides must be free.
        // Connecting again to the same product is refused too, not quietly accepted.
        if (barcode.productId) {
            sendError(res, 422, "This barcode is already connected to a product");
            return;
        }
        if (product->barcode) {
            sendError(res, 422, product->name + " already has a barcode");
            return;
        }
        catalog.linkBarcode(barcode, *product);
        sendJson(res, 200, barcodeJson(catalog, barcode));
    });

    server.Post(R"(/barcodes/([^/]+)/disconnect)", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const auto target = barcodeToChange(backend, req, res);
        if (!target)
            return;
        CatalogStore &catalog = target->catalog;
        CatalogStore::StoredBarcode &barcode = target->barcode;
        // Disconnecting a barcode that has no product changes nothing and still answers 200, so
        // the request can be repeated.
        if (barcode.productId) {
            if (CatalogStore::Product *product = catalog.product(*barcode.productId))
                catalog.unlinkBarcode(*product);
            // Cleared here as well because unlinkBarcode is skipped when the product is not found;
            // without this line the barcode would keep an id that leads nowhere and could be
            // neither deleted nor connected.
            barcode.productId.reset();
        }
        sendJson(res, 200, barcodeJson(catalog, barcode));
    });
}

} // namespace devbackend
