#include "dev_backend/import/import_routes.h"

#include "dev_backend/import/csv_reader.h"
#include "dev_backend/import/import_entity.h"
#include "dev_backend/import/import_lookups.h"
#include "dev_backend/parties_and_accounts/customer_routes.h"
#include "dev_backend/parties_and_accounts/supplier_routes.h"
#include "dev_backend/server/http_util.h"
#include "dev_backend/server/route_call.h"
#include "dev_backend/server/route_table.h"

#include <cctype>
#include <chrono>
#include <set>

namespace devbackend {

namespace {

constexpr std::size_t sampleRowCount = 5;
// The largest file an import takes, and the most rows: the preview refuses more, so a shop hears
// it before mapping the columns.
constexpr std::size_t maxFileBytes = 10 * 1024 * 1024;
constexpr std::size_t maxRows = 100000;
// How long an import keeps the store before it lets waiting requests in.
constexpr auto turnLength = std::chrono::milliseconds(20);

// The kinds of record that can be imported, by the path's word.
const std::map<std::string, ImportEntity> &importEntities()
{
    static const std::map<std::string, ImportEntity> entities{
        {"customers", partyImportEntity(customersFamily())},
        {"suppliers", partyImportEntity(suppliersFamily())},
        {"products", productImportEntity()},
        {"bills", billImportEntity()},
        {"purchases", purchaseImportEntity()},
    };
    return entities;
}

std::string noAccessText(const std::string &name)
{
    return "You do not have access to import " + name;
}

// Whether the caller may still import entity after the import let others change the store.
bool stillMayImport(RouteCall &call, const ImportEntity &entity)
{
    return call.isMember() && call.level(entity.module) == "MANAGE";
}

// The uploaded file read as CSV, away from the store; answers 400 (no file part), 403 (the
// caller's rights went meanwhile) or 422 and gives nothing otherwise.
std::optional<CsvTable> uploadedTable(RouteCall &call, const ImportEntity &entity, const std::string &name)
{
    const std::optional<RouteCall::Upload> file = call.upload("file");
    if (!file) {
        call.refuse(400, "Upload the file as the form part \"file\"");
        return std::nullopt;
    }
    if (file->content.size() > maxFileBytes) {
        call.refuse(422, "The file is larger than 10 MB. Split it into smaller files and import them one by one.");
        return std::nullopt;
    }
    std::variant<CsvTable, CsvError> read;
    call.withoutStore([&] {
        read = readCsv(file->filename, file->content, maxRows);
        // Blank records between the data are no rows to import; the others keep their numbers.
        if (CsvTable *table = std::get_if<CsvTable>(&read)) {
            std::erase_if(table->rows, [](const CsvTable::Row &row) {
                return std::all_of(row.cells.begin(), row.cells.end(),
                                   [](const std::string &cell) { return trimSpaces(cell).empty(); });
            });
        }
    });
    if (!stillMayImport(call, entity)) {
        call.refuse(403, noAccessText(name));
        return std::nullopt;
    }
    if (const CsvError *error = std::get_if<CsvError>(&read)) {
        call.refuse(422, error->message);
        return std::nullopt;
    }
    return std::move(std::get<CsvTable>(read));
}

// Lower-case ASCII letters and digits only (other bytes kept), so "Item Name", "item_name" and
// "ITEM-NAME" compare equal.
std::string headerWord(const std::string &text)
{
    std::string word;
    for (const unsigned char c : text) {
        if (std::isalnum(c))
            word += char(std::tolower(c));
        else if (c >= 0x80)
            word += char(c);
    }
    return word;
}

// Column index (as text) -> field key, for headers equal to a key, a label or a synonym. Each
// field goes to its first column.
Json suggestedMapping(const ImportEntity &entity, const std::vector<std::string> &headers)
{
    Json mapping = Json::object();
    std::set<std::string> used;
    for (std::size_t column = 0; column < headers.size(); ++column) {
        const std::string word = headerWord(headers[column]);
        if (word.empty())
            continue;
        std::string key;
        for (const ImportEntity::Field &field : entity.fields) {
            if (headerWord(field.key) == word || headerWord(field.label) == word)
                key = field.key;
        }
        if (const auto synonym = entity.synonyms.find(word); key.empty() && synonym != entity.synonyms.end())
            key = synonym->second;
        if (!key.empty() && used.insert(key).second)
            mapping[std::to_string(column)] = key;
    }
    return mapping;
}

// The "mapping" part as column -> field, checked against the file and the fields; answers 422 and
// gives nothing otherwise.
std::optional<std::vector<std::pair<std::size_t, const ImportEntity::Field *>>>
uploadedMapping(RouteCall &call, const ImportEntity &entity, const CsvTable &table)
{
    const std::optional<RouteCall::Upload> part = call.upload("mapping");
    const Json mapping = part ? parsedJson(part->content) : Json();
    if (!mapping.is_object()) {
        call.refuse(422, "mapping must be a JSON object of column numbers to field keys");
        return std::nullopt;
    }
    std::vector<std::pair<std::size_t, const ImportEntity::Field *>> columns;
    std::set<std::string> keys;
    for (const auto &[name, value] : mapping.items()) {
        const bool digits = !name.empty() && name.size() < 10
            && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
        if (!digits || std::stoul(name) >= table.headers.size()) {
            call.refuse(422, "The file has no column " + name);
            return std::nullopt;
        }
        const auto field = value.is_string()
            ? std::find_if(entity.fields.begin(), entity.fields.end(),
                           [&](const ImportEntity::Field &f) { return f.key == value.get<std::string>(); })
            : entity.fields.end();
        if (field == entity.fields.end()) {
            call.refuse(422, "Column " + name + " is mapped to an unknown field " + value.dump());
            return std::nullopt;
        }
        if (!keys.insert(field->key).second) {
            call.refuse(422, field->label + " is mapped to more than one column");
            return std::nullopt;
        }
        columns.emplace_back(std::stoul(name), &*field);
    }
    std::string missing;
    for (const ImportEntity::Field &field : entity.fields) {
        if (field.required && !keys.count(field.key))
            missing += (missing.empty() ? "" : ", ") + field.label;
    }
    if (!missing.empty()) {
        call.refuse(422, "Map a column to: " + missing);
        return std::nullopt;
    }
    return columns;
}

void previewImport(RouteCall &call, const ImportEntity &entity, const std::string &name)
{
    const std::optional<CsvTable> table = uploadedTable(call, entity, name);
    if (!table)
        return;
    Json samples = Json::array();
    for (std::size_t i = 0; i < table->rows.size() && i < sampleRowCount; ++i)
        samples.push_back(table->rows[i].cells);
    Json fields = Json::array();
    for (const ImportEntity::Field &field : entity.fields)
        fields.push_back(Json{{"key", field.key}, {"label", field.label}, {"required", field.required}});
    call.reply(200, Json{{"headers", table->headers},
                         {"sampleRows", samples},
                         {"totalRows", table->rows.size()},
                         {"fields", fields},
                         {"suggestedMapping", suggestedMapping(entity, table->headers)}});
}

// While an import runs, its store takes no restore: the import lets others in between its rows, and
// would go on writing into restored books and count rows they no longer hold. The records it updated
// count as changed before anyone else sees them (see RecordVersions).
class RunningImport {
public:
    explicit RunningImport(RouteCall &call)
        : m_call(call)
    {
        ++m_call.store().runningImports[m_call.organizationId()];
    }
    ~RunningImport()
    {
        showUpdates();
        --m_call.store().runningImports[m_call.organizationId()];
    }
    RunningImport(const RunningImport &) = delete;
    RunningImport &operator=(const RunningImport &) = delete;

    void noteUpdate() { m_updatedUnseen = true; }
    // Before the store is let go.
    void showUpdates()
    {
        if (m_updatedUnseen)
            m_call.store().recordVersions[m_call.organizationId()].changeAll();
        m_updatedUnseen = false;
    }

private:
    RouteCall &m_call;
    bool m_updatedUnseen = false;
};

void runImport(RouteCall &call, const ImportEntity &entity, const std::string &name)
{
    RunningImport running(call);
    const std::optional<CsvTable> table = uploadedTable(call, entity, name);
    if (!table)
        return;
    const auto columns = uploadedMapping(call, entity, *table);
    if (!columns)
        return;
    long created = 0, updated = 0, failed = 0;
    Json errors = Json::array();
    ImportLookups lookups;
    // A turn is counted from the end of its first row, which may build the lookups again: however
    // large the store, each turn gets on with the rows. Zero: the turn's first row is to come.
    using Clock = std::chrono::steady_clock;
    Clock::time_point turnStart{};
    for (const CsvTable::Row &row : table->rows) {
        if (turnStart != Clock::time_point{} && Clock::now() - turnStart > turnLength) {
            turnStart = {};
            running.showUpdates();
            if (call.letOthersIn())
                lookups.forget();
            if (!stillMayImport(call, entity)) {
                call.refuse(403, noAccessText(name) + " any more. The rows before row " + std::to_string(row.number)
                                     + " were imported.");
                return;
            }
        }
        if (const std::optional<std::string> full = call.store().whyFull(call.organizationId())) {
            call.refuse(422, *full + " The rows before row " + std::to_string(row.number)
                                 + " were imported; that row and those after it were not.");
            return;
        }
        std::map<std::string, std::string> cells;
        std::optional<std::string> refusal;
        for (const auto &[column, field] : *columns) {
            const std::string &cell = cells[field->key] = column < row.cells.size() ? row.cells[column] : std::string();
            if (!refusal)
                refusal = FieldLimits::text(cell, field->label, field->kind);
        }
        const ImportEntity::RowResult result =
            refusal ? ImportEntity::RowResult::failure(*refusal) : entity.importRow(call, lookups, cells);
        if (turnStart == Clock::time_point{})
            turnStart = Clock::now();
        switch (result.outcome) {
        case ImportEntity::Outcome::Created:
            ++created;
            break;
        case ImportEntity::Outcome::Updated:
            ++updated;
            running.noteUpdate();
            break;
        case ImportEntity::Outcome::Failed:
            ++failed;
            errors.push_back(Json{{"row", row.number}, {"message", result.message}});
            break;
        }
    }
    call.reply(200, Json{{"totalRows", table->rows.size()},
                         {"created", created},
                         {"updated", updated},
                         {"failed", failed},
                         {"errors", errors}});
}

void unknownImport(RouteCall &call)
{
    call.refuse(404, "Importing " + call.pathPart() + " is not available");
}

} // namespace

void registerImportRoutes(RouteTable &routes)
{
    // Importing changes records: the manage right of the entity's module.
    for (const auto &[name, entity] : importEntities()) {
        const RouteAccess access = RouteAccess::of(entity.module);
        const ImportEntity *imported = &entity;
        // A file's cells are checked by their fields' kinds (see runImport).
        routes.post("/import/" + name + "/preview", access, {},
                    [imported, name](RouteCall &call) { previewImport(call, *imported, name); });
        routes.post("/import/" + name, access, {},
                    [imported, name](RouteCall &call) { runImport(call, *imported, name); });
    }
    // Reads nothing: it only says the import does not exist.
    routes.post(R"(/import/([^/]+)/preview)", RouteAccess::ownStore(), {}, unknownImport);
    routes.post(R"(/import/([^/]+))", RouteAccess::ownStore(), {}, unknownImport);
}

} // namespace devbackend
