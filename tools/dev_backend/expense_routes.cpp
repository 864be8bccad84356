/*
 * Serves expenses and their categories from the in-memory store and keeps the account books in
 * step with them. Each handler locks backend.mutex(), then has memberStore settle which
 * organization the request speaks for and whether it may go on. Bodies pass through readFields,
 * which answers 422 itself, so a handler just returns when it gets nothing. Creating an expense
 * pays it from its account, deleting one reverses that payment, and editing does the reverse and
 * then a new payment. Checks come before the first movement, so a refused request leaves the
 * balances alone.
 */
#include "expense_routes.h"

#include "bill_store.h"
#include "dev_backend.h"
#include "http_util.h"
#include "store_access.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>

namespace devbackend {

namespace {

// Caps the items in a listing, not its totals: 120 matches give 50 items and a total of 120.
constexpr std::size_t pageSize = 50;
const std::string module = "expenses";
const std::string refusal = "You do not have permission to manage expenses.";

// What a request's body says of an expense, checked against the store's books.
struct ExpenseFields {
    // Empty when the body leaves it out, or gives null or blank text.
    std::optional<std::string> categoryId;
    // Required here, although a stored expense may have no account.
    std::string accountId;
    double amount = 0;
    // Rewritten by isoInstant, because the listing sorts these dates as text.
    std::string expenseDate;
    std::optional<std::string> note;
};

Json expenseJson(const ExpenseBook::Expense &e, const AccountBook &accounts)
{
    // The name is looked up for each answer rather than kept in the expense, so it is null when
    // the account is no longer found.
    const AccountBook::Account *account = e.accountId ? accounts.account(*e.accountId) : nullptr;
    return Json{
        {"id", e.id},
        {"categoryId", optionalText(e.categoryId)},
        {"accountId", optionalText(e.accountId)},
        {"accountName", account ? Json(account->name) : Json(nullptr)},
        {"amount", e.amount},
        {"expenseDate", e.expenseDate},
        {"note", optionalText(e.note)},
    };
}

// A text member that may be absent or null; false for another type.
bool readExpenseText(const Json &body, const char *key, std::optional<std::string> &out)
{
    // Cleared first, so a false return never leaves an older value behind.
    out.reset();
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    // Blank text counts as absent: "  " returns true with out empty, and callers that need a value
    // must test out as well.
    if (std::string text = trimSpaces(it->get<std::string>()); !text.empty())
        out = std::move(text);
    return true;
}

// The fields of a new or edited expense; otherwise answers 422 and gives nothing.
std::optional<ExpenseFields> readFields(const Json &body, const ExpenseBook &book, AccountBook &accounts,
                                        httplib::Response &res)
{
    ExpenseFields fields;
    std::optional<std::string> accountId;
    if (!readExpenseText(body, "categoryId", fields.categoryId) || !readExpenseText(body, "accountId", accountId)
        || !readExpenseText(body, "note", fields.note)) {
        sendError(res, 422, "categoryId, accountId and note must be text.");
        return std::nullopt;
    }
    // A missing account and an unknown one get the same answer.
    if (!accountId || !accounts.account(*accountId)) {
        sendError(res, 422, "Account not found.");
        return std::nullopt;
    }
    fields.accountId = *accountId;
    if (fields.categoryId && !book.category(*fields.categoryId)) {
        sendError(res, 422, "Category not found.");
        return std::nullopt;
    }
    const auto amount = body.find("amount");
    // The amount is kept positive; pay and reverse supply the sign. The type is tested before get,
    // which throws on a value that is not a number.
    if (amount == body.end() || !amount->is_number() || !std::isfinite(amount->get<double>())
        || amount->get<double>() <= 0) {
        sendError(res, 422, "Amount must be greater than 0.");
        return std::nullopt;
    }
    fields.amount = amount->get<double>();
    const auto date = body.find("expenseDate");
    // A missing date, one that is not text and one that does not parse all end as nullopt, so a
    // single check below covers them.
    const auto instant = date != body.end() && date->is_string() ? parseInstant(date->get<std::string>())
                                                                 : std::nullopt;
    if (!instant) {
        sendError(res, 422, "expenseDate must be an ISO-8601 instant.");
        return std::nullopt;
    }
    fields.expenseDate = isoInstant(*instant);
    return fields;
}

// Prefers the category's name, then the expense's own note, then "Uncategorized". It reads the
// expense as it stands, so an edit must reverse the old payment before it changes the fields.
std::string movementNote(const ExpenseBook &book, const ExpenseBook::Expense &e)
{
    const ExpenseBook::Category *category = e.categoryId ? book.category(*e.categoryId) : nullptr;
    return "Expense: " + (category ? category->name : e.note.value_or("Uncategorized"));
}

// Takes the expense's amount from its account; nothing for an expense without one.
void pay(DemoStore &store, const std::string &organizationId, const ExpenseBook::Expense &e, const std::string &now)
{
    AccountBook &accounts = store.accountBooks[organizationId];
    AccountBook::Account *account = e.accountId ? accounts.account(*e.accountId) : nullptr;
    // An expense of 250 is recorded as -250. The movement carries the time of the request, not the
    // expenseDate.
    if (account)
        accounts.record(*account, store.newId("atx_"), -e.amount, "EXPENSE",
                        movementNote(store.expenseBooks[organizationId], e), now);
}

// Puts the expense's amount back into its account, if that still exists.
void reverse(DemoStore &store, const std::string &organizationId, const ExpenseBook::Expense &e,
             const std::string &now)
{
    // The mirror of pay: the same amount with a plus sign under its own kind, so the history shows
    // both movements instead of losing the first.
    AccountBook &accounts = store.accountBooks[organizationId];
    AccountBook::Account *account = e.accountId ? accounts.account(*e.accountId) : nullptr;
    if (account)
        accounts.record(*account, store.newId("atx_"), e.amount, "EXPENSE_REVERSAL",
                        "Reversed " + movementNote(store.expenseBooks[organizationId], e), now);
}

// The expense the path names, in the store the request speaks for with manage rights; null after
// answering 401, 403 or 404. Hold backend.mutex().
ExpenseBook::Expense *pathExpense(DevBackend &backend, const httplib::Request &req, httplib::Response &res,
                                  std::string &organizationId)
{
    const std::optional<std::string> store = memberStore(backend, req, res, module, true, refusal);
    if (!store)
        return nullptr;
    organizationId = *store;
    // The search covers just this organization's book, so an id belonging to another one gives
    // 404.
    ExpenseBook::Expense *expense = backend.store().expenseBooks[organizationId].expense(req.matches[1]);
    if (!expense)
        sendError(res, 404, "Expense not found.");
    return expense;
}

void registerExpenses(httplib::Server &server, DevBackend &backend)
{
    server.Get("/expenses", [&backend](const httplib::Request &req, httplib::Response &res) {
        // Held to the end of the handler, because matches keeps pointers into the stored expenses.
        std::lock_guard lock(backend.mutex());
        const std::optional<std::string> organizationId = memberStore(backend, req, res, module, false, refusal);
        if (!organizationId)
            return;
        DemoStore &store = backend.store();
        const std::optional<std::string> categoryId = formValue(req, "categoryId");
        std::vector<const ExpenseBook::Expense *> matches;
        double totalAmount = 0;
        for (const auto &e : store.expenseBooks[*organizationId].expenses) {
            // Without a filter everything matches; with one, an expense that has no category is
            // left out.
            if (!categoryId || e.categoryId == categoryId) {
                matches.push_back(&e);
                // Summed over the matches before the page is cut, so the amount agrees with total
                // and not with the items shown.
                totalAmount += e.amount;
            }
        }
        // Newest day first; ISO 8601 UTC text sorts as time does.
        std::stable_sort(matches.begin(), matches.end(),
                         [](const auto *a, const auto *b) { return a->expenseDate > b->expenseDate; });
        Json items = Json::array();
        for (std::size_t i = 0; i < matches.size() && i < pageSize; ++i)
            items.push_back(expenseJson(*matches[i], store.accountBooks[*organizationId]));
        sendJson(res, 200, Json{{"items", items}, {"total", matches.size()}, {"totalAmount", totalAmount}});
    });

    server.Post("/expenses", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        // Rights are checked before the body is read, so a caller without them learns nothing
        // about its errors.
        const std::optional<std::string> organizationId = memberStore(backend, req, res, module, true, refusal);
        if (!organizationId)
            return;
        const auto body = objectBody(req, res);
        if (!body)
            return;
        DemoStore &store = backend.store();
        ExpenseBook &book = store.expenseBooks[*organizationId];
        const auto fields = readFields(*body, book, store.accountBooks[*organizationId], res);
        if (!fields)
            return;
        ExpenseBook::Expense expense{store.newId("exp_"), fields->categoryId, fields->accountId, fields->amount,
                                     fields->expenseDate, fields->note};
        // Payment and expense are stored under the same lock, so no other request that takes it
        // sees one without the other.
        pay(store, *organizationId, expense, isoInstant(backend.now()));
        book.expenses.push_back(expense);
        sendJson(res, 201, expenseJson(expense, store.accountBooks[*organizationId]));
    });

    server.Patch(R"(/expenses/([^/]+))", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        std::string organizationId;
        // Points into the stored book, so the assignments below edit the record in place.
        ExpenseBook::Expense *expense = pathExpense(backend, req, res, organizationId);
        if (!expense)
            return;
        DemoStore &store = backend.store();
        ExpenseBook &book = store.expenseBooks[organizationId];
        const auto body = objectBody(req, res);
        if (!body)
            return;
        // The body is the whole editable record: a category or note left out is cleared.
        const auto fields = readFields(*body, book, store.accountBooks[organizationId], res);
        if (!fields)
            return;
        std::optional<std::string> reason;
        // Wrong type, absent and blank are all refused. This is the last check before money moves.
        if (!readExpenseText(*body, "reason", reason) || !reason) {
            sendError(res, 422, "Enter a reason for this change.");
            return;
        }
        // One time for both movements, so the reversal and the new payment share a timestamp.
        const std::string now = isoInstant(backend.now());
        // Must come before the fields change, as it needs the old account, amount and category.
        // Moving an expense of 100 on account A to 150 on account B gives A +100 here and B -150
        // in pay below.
        reverse(store, organizationId, *expense, now);
        expense->categoryId = fields->categoryId;
        expense->accountId = fields->accountId;
        expense->amount = fields->amount;
        expense->expenseDate = fields->expenseDate;
        expense->note = fields->note;
        pay(store, organizationId, *expense, now);
        sendJson(res, 200, expenseJson(*expense, store.accountBooks[organizationId]));
    });

    server.Delete(R"(/expenses/([^/]+))", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        std::string organizationId;
        ExpenseBook::Expense *expense = pathExpense(backend, req, res, organizationId);
        if (!expense)
            return;
        DemoStore &store = backend.store();
        ExpenseBook &book = store.expenseBooks[organizationId];
        // The reason comes from formValue here, not from a JSON body as in the PATCH route.
        if (trimSpaces(formValue(req, "reason").value_or(std::string())).empty()) {
            sendError(res, 422, "Enter a reason for this deletion.");
            return;
        }
        // Done while the expense still exists; after the erase the pointer must not be used.
        reverse(store, organizationId, *expense, isoInstant(backend.now()));
        // A copy, because erase_if moves elements while it runs and the text behind the pointer
        // could change under the comparison.
        const std::string id = expense->id;
        std::erase_if(book.expenses, [&id](const ExpenseBook::Expense &e) { return e.id == id; });
        res.status = 204;
    });
}

void registerCategories(httplib::Server &server, DevBackend &backend)
{
    server.Get("/expense-categories", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const std::optional<std::string> organizationId = memberStore(backend, req, res, module, false, refusal);
        if (!organizationId)
            return;
        // Copied so that sorting for display leaves the stored order as it is.
        std::vector<ExpenseBook::Category> categories = backend.store().expenseBooks[*organizationId].categories;
        // Letter case is ignored for ASCII, so "fuel" comes before "Rent"; names that differ just
        // in case keep their stored order.
        std::stable_sort(categories.begin(), categories.end(),
                         [](const auto &a, const auto &b) { return toLowerAscii(a.name) < toLowerAscii(b.name); });
        Json list = Json::array();
        for (const auto &c : categories)
            list.push_back(Json{{"id", c.id}, {"name", c.name}});
        sendJson(res, 200, list);
    });

    server.Post("/expense-categories", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        const std::optional<std::string> organizationId = memberStore(backend, req, res, module, true, refusal);
        if (!organizationId)
            return;
        const auto body = objectBody(req, res);
        if (!body)
            return;
        std::optional<std::string> name;
        if (!readExpenseText(*body, "name", name) || !name) {
            sendError(res, 422, "Enter a category name.");
            return;
        }
        DemoStore &store = backend.store();
        ExpenseBook &book = store.expenseBooks[*organizationId];
        // Tested under the same lock as the insert, so two requests cannot both pass the check and
        // add the same name.
        if (book.categoryNamed(*name)) {
            sendError(res, 422, "A category with this name already exists.");
            return;
        }
        book.categories.push_back({store.newId("exc_"), *name});
        sendJson(res, 201, Json{{"id", book.categories.back().id}, {"name", book.categories.back().name}});
    });
}

} // namespace

void registerExpenseRoutes(httplib::Server &server, DevBackend &backend)
{
    registerExpenses(server, backend);
    registerCategories(server, backend);
}

} // namespace devbackend
