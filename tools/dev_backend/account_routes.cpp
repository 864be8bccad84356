/*
 * Serves a store's money accounts over HTTP from books held in memory. Each handler locks the
 * backend mutex, then asks storeBook for the caller's book, and stops if that has already answered
 * with a refusal. Handlers that change something check the whole request before they touch the
 * book, so a refused request leaves it as it was. Money moves through AccountBook::record, which
 * gives back the movement to send, while the read handlers build their JSON straight from the
 * stored accounts and movements. The pointers into the book are used only while the lock is held.
 */
#include "account_routes.h"

#include "account_book.h"
#include "catalog_store.h"
#include "dev_backend.h"
#include "http_util.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>

namespace devbackend {

namespace {

// Caps the movement list over all accounts. The list of a single account is not cut.
constexpr std::size_t transactionPageSize = 50;

// The error texts in typeFilter and readAccount spell out these words, so a new type has to be
// added there too.
const char *const accountTypes[] = {"BANK", "CASH", "CHEQUE"};

// The match is exact and case-sensitive: "BANK" passes, "bank" does not.
bool isAccountType(const std::string &word)
{
    return std::any_of(std::begin(accountTypes), std::end(accountTypes), [&](const char *t) { return word == t; });
}

// The list, the summary, creation and update all answer with this shape, so a field added here
// shows up in all four.
Json accountJson(const AccountBook::Account &a)
{
    return Json{
        {"id", a.id},
        {"name", a.name},
        {"type", a.type},
        {"bankName", optionalText(a.bankName)},
        {"accountHolderName", optionalText(a.accountHolderName)},
        {"ifsc", optionalText(a.ifsc)},
        {"branch", optionalText(a.branch)},
        {"balance", a.balance},
    };
}

// The account's type and name are looked up at the time of the answer, not kept in the movement,
// so a renamed account shows its new name on old movements. If the id finds no account, both are
// null.
Json movementJson(const AccountBook &book, const AccountBook::Movement &m)
{
    const AccountBook::Account *account = book.account(m.accountId);
    return Json{
        {"id", m.id},
        {"accountId", m.accountId},
        {"accountType", account ? Json(account->type) : Json(nullptr)},
        {"amount", m.amount},
        {"resultingBalance", m.resultingBalance},
        {"type", m.type},
        {"note", optionalText(m.note)},
        {"createdAt", m.createdAt},
        {"accountName", account ? Json(account->name) : Json(nullptr)},
    };
}

// The movements that pass keep, newest first; equal instants keep the later-recorded first.
template <typename Keep>
std::vector<const AccountBook::Movement *> newestFirst(const AccountBook &book, Keep keep)
{
    // The rows point into book.movements, so they must be used before another movement is
    // recorded.
    std::vector<const AccountBook::Movement *> rows;
    for (auto it = book.movements.rbegin(); it != book.movements.rend(); ++it) {
        if (keep(*it))
            rows.push_back(&*it);
    }
    // The walk from the back has already put later-recorded movements first, and a stable sort
    // keeps that order for equal instants. Plain std::sort could swap the two halves of a
    // transfer, which are given the same instant.
    std::stable_sort(rows.begin(), rows.end(), [](const auto *a, const auto *b) { return a->createdAt > b->createdAt; });
    return rows;
}

// The account book of the token's store, or null after answering 401 or 403. A change also
// needs manage rights on accounts, a read view rights. Hold the mutex.
AccountBook *storeBook(DevBackend &backend, const httplib::Request &req, httplib::Response &res, bool change)
{
    const auto session = backend.authenticate(req, res);
    if (!session)
        return nullptr;
    // A session without a store is treated like one whose user is not a member of its store: both
    // get the 403 below.
    const DemoStore::Membership *member =
        session->organizationId.empty() ? nullptr
                                        : backend.store().membershipOf(session->userId, session->organizationId);
    if (!member) {
        sendError(res, 403, "Select a store first");
        return nullptr;
    }
    const auto level = member->permissions.find("accounts");
    // A missing or non-text permission becomes the empty string, which matches neither level and
    // so is refused.
    const std::string granted = level != member->permissions.end() && level->is_string() ? level->get<std::string>() : "";
    // MANAGE includes viewing. With VIEW, a call with change false passes and one with change true
    // is refused.
    if (change ? granted != "MANAGE" : granted != "MANAGE" && granted != "VIEW") {
        sendError(res, 403, change ? "You do not have access to change accounts" : "You do not have access to accounts");
        return nullptr;
    }
    return &backend.store().accountBooks[session->organizationId];
}

// The optional type filter of a list, or an error text for a word that is not a type.
std::string typeFilter(const httplib::Request &req, std::string &type)
{
    // Without the parameter, type stays empty, and the callers take that as no filter. A parameter
    // that is present but empty, as in "?type=", is an error instead.
    if (!req.has_param("type"))
        return {};
    type = req.get_param_value("type");
    return isAccountType(type) ? std::string() : "type must be BANK, CASH or CHEQUE";
}

// A text member that may be missing or null; an error text for another JSON type.
std::string readOptionalText(const Json &body, const char *key, std::optional<std::string> &out)
{
    const auto it = body.find(key);
    if (it == body.end() || it->is_null())
        return {};
    if (!it->is_string())
        return std::string(key) + " must be text";
    // Text of spaces alone leaves out untouched, so for a fresh optional it counts the same as a
    // missing member. A value such as " Main " is stored as "Main".
    const std::string value = trimSpaces(it->get<std::string>());
    if (!value.empty())
        out = value;
    return {};
}

bool isPositiveAmount(const Json &value)
{
    // The type is checked first because get<double> throws on a JSON value that is not a number.
    // Zero, negative and non-finite values all fail.
    return value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() > 0;
}

// The editable record of a create or update body (name, type and, for a bank account, the bank
// fields), or an error text. Bank fields of other types are dropped.
std::string readAccount(const Json &body, AccountBook::Account &out)
{
    const auto name = body.find("name");
    if (name == body.end() || !name->is_string() || trimSpaces(name->get<std::string>()).empty())
        return "Account name is required";
    out.name = trimSpaces(name->get<std::string>());
    const auto type = body.find("type");
    if (type == body.end() || !type->is_string() || !isAccountType(type->get<std::string>()))
        return "type must be BANK, CASH or CHEQUE";
    out.type = type->get<std::string>();
    // Cash and cheque accounts end here, so their bank fields stay unset even if the body holds
    // them, and a wrongly typed one is not reported.
    if (out.type != "BANK")
        return {};
    // Pairs each body key with the address of its field in out, so that one loop reads all four
    // and stops at the first that is not text.
    const std::pair<const char *, std::optional<std::string> *> bankFields[] = {
        {"bankName", &out.bankName},
        {"accountHolderName", &out.accountHolderName},
        {"ifsc", &out.ifsc},
        {"branch", &out.branch},
    };
    for (const auto &[key, field] : bankFields) {
        if (const std::string error = readOptionalText(body, key, *field); !error.empty())
            return error;
    }
    // Tested after the loop because a blank bankName also ends up unset there: "  " is refused
    // just like a missing one.
    if (!out.bankName)
        return "Bank name is required for a bank account";
    return {};
}

} // namespace

// The handlers keep a reference to backend, so it must outlive the server they are registered on.
void registerAccountRoutes(httplib::Server &server, DevBackend &backend)
{
    server.Get("/accounts", [&backend](const httplib::Request &req, httplib::Response &res) {
        // Held until the handler returns, since httplib runs requests on several threads and book
        // points into the shared store.
        std::lock_guard lock(backend.mutex());
        AccountBook *book = storeBook(backend, req, res, false);
        if (!book)
            return;
        std::string type;
        if (const std::string error = typeFilter(req, type); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        // Starts as an array so that a store with no matching account answers [] and not null.
        Json list = Json::array();
        for (const auto &a : book->accounts) {
            if (type.empty() || a.type == type)
                list.push_back(accountJson(a));
        }
        sendJson(res, 200, list);
    });

    // byType holds only the types that have accounts.
    server.Get("/accounts/summary", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        AccountBook *book = storeBook(backend, req, res, false);
        if (!book)
            return;
        double total = 0;
        Json byType = Json::object();
        Json accounts = Json::array();
        for (const char *type : accountTypes) {
            for (const auto &a : book->accounts) {
                if (a.type != type)
                    continue;
                // The first account of a type starts from 0.0. Balances BANK 100, BANK 250 and
                // CASH 40 give {"BANK": 350, "CASH": 40} with no CHEQUE key, and a total of 390.
                // The right side of an assignment is evaluated first, so value() does not meet the
                // null that byType[type] inserts for a new key.
                byType[type] = byType.value(type, 0.0) + a.balance;
            }
        }
        for (const auto &a : book->accounts) {
            total += a.balance;
            accounts.push_back(accountJson(a));
        }
        sendJson(res, 200, Json{{"totalBalance", total}, {"byType", byType}, {"accounts", accounts}});
    });

    server.Get("/accounts/transactions", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        AccountBook *book = storeBook(backend, req, res, false);
        if (!book)
            return;
        std::string type;
        if (const std::string error = typeFilter(req, type); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        // With a type filter, a movement whose account is not found is left out. Without one it is
        // kept, and its account name and type are null.
        const auto rows = newestFirst(*book, [&](const AccountBook::Movement &m) {
            const AccountBook::Account *account = book->account(m.accountId);
            return type.empty() || (account && account->type == type);
        });
        Json items = Json::array();
        // Only the newest page is sent, but total counts every match: 120 matching movements give
        // 50 items and a total of 120.
        for (std::size_t i = 0; i < rows.size() && i < transactionPageSize; ++i)
            items.push_back(movementJson(*book, *rows[i]));
        sendJson(res, 200, Json{{"items", items}, {"total", static_cast<std::int64_t>(rows.size())}});
    });

    // The pattern needs a segment between the slashes, so /accounts/transactions does not land
    // here. The answer is a bare array of all the account's movements, without the items and total
    // of the route above.
    server.Get(R"(/accounts/([^/]+)/transactions)", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        AccountBook *book = storeBook(backend, req, res, false);
        if (!book)
            return;
        const std::string id = req.matches[1];
        // Checked on its own so that an unknown id gives 404, while an account without movements
        // gives an empty array.
        if (!book->account(id)) {
            sendError(res, 404, "Account not found.");
            return;
        }
        Json list = Json::array();
        for (const auto *m : newestFirst(*book, [&](const AccountBook::Movement &m) { return m.accountId == id; }))
            list.push_back(movementJson(*book, *m));
        sendJson(res, 200, list);
    });

    // A positive opening balance becomes the account's first movement.
    server.Post("/accounts", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        AccountBook *book = storeBook(backend, req, res, true);
        if (!book)
            return;
        // On a bad body the handler just returns, because objectBody is given res to answer with.
        // The same holds for textMember in the transfer.
        const auto body = objectBody(req, res);
        if (!body)
            return;
        AccountBook::Account account;
        if (const std::string error = readAccount(*body, account); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        double opening = 0;
        // A missing or null opening balance counts as 0. All checks come before the account is
        // added, so a bad opening balance does not leave a half-made account behind.
        if (const auto it = body->find("openingBalance"); it != body->end() && !it->is_null()) {
            if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0) {
                sendError(res, 422, "Opening balance must be a number of 0 or more");
                return;
            }
            opening = it->get<double>();
        }
        DemoStore &store = backend.store();
        account.id = store.newId("acc_");
        book->accounts.push_back(account);
        // From here on the stored element is used, not the local account, which is only the copy
        // that was pushed. Adding another account to the book before the reply could invalidate
        // this reference.
        AccountBook::Account &stored = book->accounts.back();
        // An opening balance of 0 records nothing, so such an account can still be deleted. One
        // opened with 500 has a movement, and the delete route refuses it.
        if (opening > 0)
            book->record(stored, store.newId("atx_"), opening, "OPENING_BALANCE", "Opening balance",
                         isoInstant(backend.now()));
        sendJson(res, 201, accountJson(stored));
    });

    // The body is the whole editable record: a bank field left out is cleared. The type stays.
    server.Patch(R"(/accounts/([^/]+))", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        AccountBook *book = storeBook(backend, req, res, true);
        if (!book)
            return;
        // The account is looked up before the body is read, so an unknown id answers 404 whatever
        // the body holds.
        AccountBook::Account *account = book->account(req.matches[1]);
        if (!account) {
            sendError(res, 404, "Account not found.");
            return;
        }
        const auto body = objectBody(req, res);
        if (!body)
            return;
        AccountBook::Account edited;
        if (const std::string error = readAccount(*body, edited); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        // readAccount insists on a type, so an update has to send the current one again rather
        // than leave it out.
        if (edited.type != account->type) {
            sendError(res, 422, "The type of an account cannot be changed");
            return;
        }
        // edited holds only what readAccount took from the body, and the assignment below replaces
        // the whole record. Id and balance are therefore carried over first; without this an
        // update would lose them. Any further Account field that readAccount does not fill needs
        // the same treatment. An id or balance in the body has no effect.
        edited.id = account->id;
        edited.balance = account->balance;
        *account = edited;
        sendJson(res, 200, accountJson(*account));
    });

    server.Delete(R"(/accounts/([^/]+))", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        AccountBook *book = storeBook(backend, req, res, true);
        if (!book)
            return;
        const std::string id = req.matches[1];
        if (!book->account(id)) {
            sendError(res, 404, "Account not found.");
            return;
        }
        // Movements refer to their account by id. Deleting an account that has some would leave
        // them in the lists with a null name and type.
        if (book->hasMovements(id)) {
            sendError(res, 422, "This account has transactions and cannot be deleted.");
            return;
        }
        std::erase_if(book->accounts, [&](const auto &a) { return a.id == id; });
        res.status = 204;
    });

    // Moves an amount between two accounts of the same store as a pair of movements, one negative
    // and one positive.
    server.Post("/accounts/transfer", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        AccountBook *book = storeBook(backend, req, res, true);
        if (!book)
            return;
        const auto body = objectBody(req, res);
        if (!body)
            return;
        const auto fromId = textMember(*body, "fromAccountId", res);
        if (!fromId)
            return;
        const auto toId = textMember(*body, "toAccountId", res);
        if (!toId)
            return;
        AccountBook::Account *from = book->account(*fromId);
        AccountBook::Account *to = book->account(*toId);
        if (!from || !to) {
            sendError(res, 404, "Account not found.");
            return;
        }
        // Comparing pointers is enough, because both point into the same book and equal ids find
        // the same account.
        if (from == to) {
            sendError(res, 422, "From and To must be different accounts.");
            return;
        }
        const auto amount = body->find("amount");
        if (amount == body->end() || !isPositiveAmount(*amount)) {
            sendError(res, 422, "Amount must be greater than 0");
            return;
        }
        std::optional<std::string> note;
        if (const std::string error = readOptionalText(*body, "note", note); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        const double value = amount->get<double>();
        // Read once, so that both movements carry the same instant.
        const std::string at = isoInstant(backend.now());
        DemoStore &store = backend.store();
        // The outgoing half is stored with a minus sign: a transfer of 200 records -200 here and
        // 200 on the other account. A missing or blank note becomes "To " or "From " with the name
        // of the other account.
        const Json out = movementJson(*book, book->record(*from, store.newId("atx_"), -value, "TRANSFER_OUT",
                                                          note.value_or("To " + to->name), at));
        // The first movement was turned into JSON before this call, so no reference to it is held
        // while the book takes a second one.
        const Json in = movementJson(*book, book->record(*to, store.newId("atx_"), value, "TRANSFER_IN",
                                                         note.value_or("From " + from->name), at));
        sendJson(res, 201, Json{{"from", out}, {"to", in}});
    });

    // Capital brought in adds to the balance; a withdrawal or an expense takes from it, below zero
    // if need be.
    server.Post(R"(/accounts/([^/]+)/transactions)", [&backend](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(backend.mutex());
        AccountBook *book = storeBook(backend, req, res, true);
        if (!book)
            return;
        AccountBook::Account *account = book->account(req.matches[1]);
        if (!account) {
            sendError(res, 404, "Account not found.");
            return;
        }
        const auto body = objectBody(req, res);
        if (!body)
            return;
        const auto type = body->find("type");
        // A missing or non-text type becomes an empty word and gets the same 422 as an unknown
        // one.
        const std::string word = type != body->end() && type->is_string() ? type->get<std::string>() : "";
        // Opening balances and transfer halves have types of their own that are refused here, so
        // they come only from their own routes.
        if (word != "CAPITAL_IN" && word != "WITHDRAWAL" && word != "EXPENSE") {
            sendError(res, 422, "type must be CAPITAL_IN, WITHDRAWAL or EXPENSE");
            return;
        }
        const auto amount = body->find("amount");
        if (amount == body->end() || !isPositiveAmount(*amount)) {
            sendError(res, 422, "Amount must be greater than 0");
            return;
        }
        std::optional<std::string> note;
        if (const std::string error = readOptionalText(*body, "note", note); !error.empty()) {
            sendError(res, 422, error);
            return;
        }
        // The amount in the body is always positive and the word decides the sign: 300 is recorded
        // as 300 for CAPITAL_IN and as -300 for EXPENSE or WITHDRAWAL.
        const double value = word == "CAPITAL_IN" ? amount->get<double>() : -amount->get<double>();
        const auto &movement =
            book->record(*account, backend.store().newId("atx_"), value, word, note, isoInstant(backend.now()));
        sendJson(res, 201, movementJson(*book, movement));
    });
}

} // namespace devbackend
