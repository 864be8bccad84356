#pragma once

#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/parties_and_accounts/party_record.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace devbackend {

// The store's records by the texts an import's rows name them with, so that a row costs the same
// however many records the store holds. Built on first use, kept up to date by the rows' own
// changes (partyAdded, productChanging and productChanged), and dropped by forget() whenever the
// import let other requests change the store. Names and SKUs match ignoring ASCII case.
class ImportLookups {
public:
    // The first party of parties named name, or null.
    PartyRecord *partyNamed(std::vector<PartyRecord> &parties, const std::string &name);
    // The last party of parties was just added.
    void partyAdded(std::vector<PartyRecord> &parties);

    // The first product with this SKU, or null.
    CatalogStore::Product *productWithSku(CatalogStore &catalog, const std::string &sku);
    // The first product named name, or null.
    CatalogStore::Product *productNamed(CatalogStore &catalog, const std::string &name);
    // The last product whose name or SKU is text, or null: how bill and purchase rows name one.
    const CatalogStore::Product *productCalled(CatalogStore &catalog, const std::string &text);
    // A product other than except whose barcode is value, or null.
    const CatalogStore::Product *barcodeHolder(CatalogStore &catalog, const std::string &value,
                                               const CatalogStore::Product *except);
    // Around a row's change of a product's name, SKU or barcode; a product just added at the end
    // is only changed.
    void productChanging(CatalogStore &catalog, const CatalogStore::Product &product);
    void productChanged(CatalogStore &catalog, const CatalogStore::Product &product);

    void forget();

private:
    // Positions in a book by key, each key's in ascending order.
    using Positions = std::unordered_map<std::string, std::vector<std::size_t>>;

    Positions &partyNames(std::vector<PartyRecord> &parties);
    void indexProducts(CatalogStore &catalog);
    void placeProduct(const CatalogStore::Product &product, std::size_t position, bool present);

    const std::vector<PartyRecord> *m_parties = nullptr;
    Positions m_partyNames;
    const CatalogStore *m_catalog = nullptr;
    Positions m_productNames;
    Positions m_productSkus;
    Positions m_barcodes;
};

} // namespace devbackend
