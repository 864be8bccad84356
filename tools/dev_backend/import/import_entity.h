#pragma once

#include "dev_backend/server/field_limits.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace devbackend {

class ImportLookups;
class RouteCall;
struct PartyFamily;

// What one kind of record brings to the bulk import: its fields, how headers suggest them, and
// how one row becomes a record.
struct ImportEntity {
    // A column's field. Its cells are checked by its kind of text before the row is read, as a
    // route's body is (numbers and dates are one line too).
    struct Field {
        std::string key;
        std::string label;
        bool required = false;
        TextKind kind = TextKind::Line;
    };
    enum class Outcome { Created, Updated, Failed };
    struct RowResult {
        Outcome outcome = Outcome::Failed;
        std::string message; // why it failed

        static RowResult failure(std::string why) { return {Outcome::Failed, std::move(why)}; }
    };
    // The mapped cells of one row by field key, blank cells included, into the caller's store;
    // records are found through lookups, which the row keeps up to date with what it changes.
    using RowHandler = std::function<RowResult(RouteCall &call, ImportLookups &lookups,
                                               const std::map<std::string, std::string> &cells)>;

    std::string module; // the permission module whose manage right an import needs
    std::vector<Field> fields;
    // Headers, reduced to lower-case letters and digits, that suggest a field besides its key and
    // label.
    std::map<std::string, std::string> synonyms;
    RowHandler importRow;
};

// The products entity: name and sellingPrice required; sku, hsnSacCode, category, unit,
// purchasePrice, stockQty, lowStockThreshold and barcode optional.
ImportEntity productImportEntity();

// The customers or suppliers entity: name required; phone, email, gstin and address optional. A
// name already in the family's book (ignoring case) updates that party.
ImportEntity partyImportEntity(const PartyFamily &family);
// The bills entity: product and quantity required; date, customer and price optional. Each row
// becomes a bill of one line.
ImportEntity billImportEntity();
// The purchases entity: supplier, product, quantity and rate required; reference, date, cgst,
// sgst and igst optional. Each row becomes an unpaid purchase of one line.
ImportEntity purchaseImportEntity();

} // namespace devbackend
