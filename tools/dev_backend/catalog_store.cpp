#include "catalog_store.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace devbackend {

CatalogStore::Product *CatalogStore::product(const std::string &id)
{
    const auto it = std::find_if(products.begin(), products.end(), [&](const Product &p) { return p.id == id; });
    return it == products.end() ? nullptr : &*it;
}

const CatalogStore::Category *CatalogStore::category(const std::string &id) const
{
    const auto it = std::find_if(categories.begin(), categories.end(), [&](const Category &c) { return c.id == id; });
    return it == categories.end() ? nullptr : &*it;
}

const CatalogStore::Unit *CatalogStore::unit(const std::string &id) const
{
    const auto it = std::find_if(units.begin(), units.end(), [&](const Unit &u) { return u.id == id; });
    return it == units.end() ? nullptr : &*it;
}

std::vector<std::string> CatalogStore::withDescendants(const std::string &categoryId) const
{
    std::vector<std::string> ids{categoryId};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        for (const Category &c : categories) {
            if (c.parentId == ids[i])
                ids.push_back(c.id);
        }
    }
    return ids;
}

void CatalogStore::recordMovement(Product &product, std::string entryId, double change, std::string reason,
                                  std::optional<std::string> note, std::string createdAt)
{
    product.stockQty += change;
    ledger.push_back({std::move(entryId), product.id, change, product.stockQty, std::move(reason), std::move(note),
                      std::move(createdAt)});
}

std::string isoInstant(std::chrono::system_clock::time_point instant)
{
    using namespace std::chrono;
    const auto millis = duration_cast<milliseconds>(instant.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis % 1000));
    return std::string(text) + fraction;
}

std::string toLowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trimSpaces(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace devbackend
