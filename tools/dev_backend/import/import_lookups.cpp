/*
 * Finds the party or product a row's text names through hash maps from that text to positions in
 * the store's vectors. The first lookup for a book fills its maps and remembers the book's
 * address; later lookups reuse them while the address matches. Positions are kept instead of
 * pointers, so they stay right when an added record makes the vector reallocate. An address match
 * says nothing about edits made elsewhere, so those need forget() before the next lookup.
 */
#include "dev_backend/import/import_lookups.h"

#include <algorithm>
#include <optional>

namespace devbackend {

namespace {

// Inserts in order because a renamed product can join a key between others: adding 2 to {1, 5}
// gives {1, 2, 5}. Lookups take front() as the first record and back() as the last.
void addPosition(std::unordered_map<std::string, std::vector<std::size_t>> &index, const std::string &key, std::size_t position)
{
    std::vector<std::size_t> &positions = index[key];
    positions.insert(std::lower_bound(positions.begin(), positions.end(), position), position);
}

void removePosition(std::unordered_map<std::string, std::vector<std::size_t>> &index, const std::string &key, std::size_t position)
{
    const auto it = index.find(key);
    if (it == index.end())
        return;
    std::vector<std::size_t> &positions = it->second;
    const auto at = std::lower_bound(positions.begin(), positions.end(), position);
    if (at != positions.end() && *at == position)
        positions.erase(at);
    // Dropping an emptied list keeps the rule that a key found has at least one position, so
    // callers use front() and back() unchecked.
    if (positions.empty())
        index.erase(it);
}

const std::vector<std::size_t> *positionsOf(const std::unordered_map<std::string, std::vector<std::size_t>> &index,
                                            const std::string &key)
{
    const auto it = index.find(key);
    return it == index.end() ? nullptr : &it->second;
}

} // namespace

ImportLookups::Positions &ImportLookups::partyNames(std::vector<PartyRecord> &parties)
{
    if (m_parties != &parties) {
        m_partyNames.clear();
        // Walking upwards makes a plain push_back enough to keep each list ascending.
        for (std::size_t i = 0; i < parties.size(); ++i)
            m_partyNames[toLowerAscii(parties[i].name)].push_back(i);
        m_parties = &parties;
    }
    return m_partyNames;
}

PartyRecord *ImportLookups::partyNamed(std::vector<PartyRecord> &parties, const std::string &name)
{
    const std::vector<std::size_t> *found = positionsOf(partyNames(parties), toLowerAscii(name));
    return found ? &parties[found->front()] : nullptr;
}

void ImportLookups::partyAdded(std::vector<PartyRecord> &parties)
{
    // With no index for this vector yet there is nothing to add: the later build will pick the
    // party up.
    if (m_parties == &parties)
        m_partyNames[toLowerAscii(parties.back().name)].push_back(parties.size() - 1);
}

void ImportLookups::indexProducts(CatalogStore &catalog)
{
    if (m_catalog == &catalog)
        return;
    m_productNames.clear();
    m_productSkus.clear();
    m_barcodes.clear();
    m_catalog = &catalog;
    for (std::size_t i = 0; i < catalog.products.size(); ++i)
        placeProduct(catalog.products[i], i, true);
}

void ImportLookups::placeProduct(const CatalogStore::Product &product, std::size_t position, bool present)
{
    // Removal works out its keys from the product's present values, so it finds the entries only
    // while those values are still the indexed ones.
    const auto place = present ? addPosition : removePosition;
    place(m_productNames, toLowerAscii(product.name), position);
    if (product.sku)
        place(m_productSkus, toLowerAscii(*product.sku), position);
    // Barcodes are keyed exactly as stored, with no case folding.
    if (product.barcode)
        place(m_barcodes, product.barcode->value, position);
}

CatalogStore::Product *ImportLookups::productWithSku(CatalogStore &catalog, const std::string &sku)
{
    indexProducts(catalog);
    const std::vector<std::size_t> *found = positionsOf(m_productSkus, toLowerAscii(sku));
    return found ? &catalog.products[found->front()] : nullptr;
}

CatalogStore::Product *ImportLookups::productNamed(CatalogStore &catalog, const std::string &name)
{
    indexProducts(catalog);
    const std::vector<std::size_t> *found = positionsOf(m_productNames, toLowerAscii(name));
    return found ? &catalog.products[found->front()] : nullptr;
}

const CatalogStore::Product *ImportLookups::productCalled(CatalogStore &catalog, const std::string &text)
{
    indexProducts(catalog);
    const std::string key = toLowerAscii(text);
    std::optional<std::size_t> last;
    // Takes the later of the two lists' last positions: a name at {2, 7} and a SKU at {4} give 7.
    for (const std::vector<std::size_t> *found : {positionsOf(m_productNames, key), positionsOf(m_productSkus, key)}) {
        if (found)
            last = std::max(last.value_or(0), found->back());
    }
    return last ? &catalog.products[*last] : nullptr;
}

const CatalogStore::Product *ImportLookups::barcodeHolder(CatalogStore &catalog, const std::string &value,
                                                          const CatalogStore::Product *except)
{
    indexProducts(catalog);
    const std::vector<std::size_t> *found = positionsOf(m_barcodes, value);
    if (!found)
        return nullptr;
    // A null except rules nothing out, so the first holder is returned.
    for (const std::size_t position : *found) {
        if (&catalog.products[position] != except)
            return &catalog.products[position];
    }
    return nullptr;
}

void ImportLookups::productChanging(CatalogStore &catalog, const CatalogStore::Product &product)
{
    // The position comes from pointer subtraction, so product must be an element of
    // catalog.products, not a copy.
    if (m_catalog == &catalog)
        placeProduct(product, std::size_t(&product - catalog.products.data()), false);
}

void ImportLookups::productChanged(CatalogStore &catalog, const CatalogStore::Product &product)
{
    if (m_catalog == &catalog)
        placeProduct(product, std::size_t(&product - catalog.products.data()), true);
}

void ImportLookups::forget()
{
    m_parties = nullptr;
    m_partyNames.clear();
    m_catalog = nullptr;
    m_productNames.clear();
    m_productSkus.clear();
    m_barcodes.clear();
}

} // namespace devbackend
