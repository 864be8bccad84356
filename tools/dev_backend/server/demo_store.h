#pragma once

#include "dev_backend/parties_and_accounts/account_book.h"
#include "dev_backend/billing/bill_store.h"
#include "dev_backend/catalogue/catalog_store.h"
#include "dev_backend/billing/challan_book.h"
#include "dev_backend/parties_and_accounts/customer_book.h"
#include "dev_backend/server/id_counter.h"
#include "dev_backend/server/idempotent_replies.h"
#include "dev_backend/server/record_tally.h"
#include "dev_backend/server/record_versions.h"
#include "dev_backend/server/store_map.h"
#include "dev_backend/parties_and_accounts/expense_book.h"
#include "dev_backend/parties_and_accounts/party_payment_book.h"
#include "dev_backend/purchases/purchase_book.h"
#include "dev_backend/purchases/purchase_order_book.h"
#include "dev_backend/purchases/purchase_return_book.h"
#include "dev_backend/billing/return_book.h"
#include "dev_backend/parties_and_accounts/supplier_book.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devbackend {

using Json = nlohmann::ordered_json;

class ReportDocuments;
class ReportLedgers;

// The demo shop's data, held in memory for the life of the process. Records are kept as the
// JSON the REST families send, so a field name differs only where the wire format does.
//
// Who guards what while the back-end serves (see StoreLocks for the order the locks are taken in):
// each StoreMap entry (a store's books, record, presets, logo, revision and kept reports) by its
// store's lock; users, memberships, tokens, codes, the banner's counts and the store-list failures
// by the accounts lock; the idempotent replies and the id counter by themselves. The rest is set
// before serving and only read after.
struct DemoStore {
    struct User {
        std::string id;
        std::string email;
    };
    struct Organization {
        std::string id;
        Json record; // the store record as GET /organizations/me returns it
    };
    struct Membership {
        std::string userId;
        std::string organizationId;
        std::string role;  // role code, e.g. "OWNER"
        Json permissions;  // module name -> "NONE" | "VIEW" | "MANAGE"
        std::string status = "ACTIVE"; // "PENDING": invited, not yet joined, no access yet
        std::optional<std::string> name = std::nullopt; // as the inviter wrote it
        std::optional<std::string> presetId = std::nullopt; // the custom preset a "CUSTOM" member was given

        // The member's id on /team; one membership per user and store.
        std::string id() const { return "mem_" + userId; }
    };
    // An access map a store saved under a name, offered when inviting.
    struct RolePreset {
        std::string id;
        std::string name;
        Json permissions;
    };

    using TimePoint = std::chrono::system_clock::time_point;

    // A bearer token and whom it speaks for; store-scoped after /auth/select-organization.
    struct AccessToken {
        std::string userId;
        std::string organizationId; // empty until a store is selected
        TimePoint expiresAt;
        // The sign-in it comes from: every token made from one sign-in (by store selection or
        // refresh) shares it, and signing out ends them all. Empty for tokens made by hand.
        std::string sessionId = {};
    };
    struct RefreshToken {
        std::string userId;
        std::string organizationId;
        TimePoint expiresAt = TimePoint::max();
        // Once used, the token that replaced it; the used one is taken again only briefly, so
        // requests that refreshed at the same moment all go on.
        std::string successor;
        TimePoint usedAt{};
        std::string sessionId = {}; // as the access token's
    };
    struct OneTimeCode {
        std::string code;
        TimePoint expiresAt;
        int wrongAttempts = 0; // at the limit, the code is spent
    };
    // Wrong codes given for one address across its codes, and until when it may try no more.
    struct SignInAttempts {
        int wrong = 0;
        TimePoint lockedUntil{};
    };
    // An authorisation code issued by the stand-in identity provider page.
    struct ProviderCode {
        std::string email;
        std::string codeChallenge;
        std::string redirectUri;
        TimePoint expiresAt;
    };

    std::map<std::string, User> users;                 // by id
    StoreMap<Organization> organizations; // by id
    std::vector<Membership> memberships; // owner first, then in joining order
    // Each store's saved access presets, by store id, in saving order.
    StoreMap<std::vector<RolePreset>> rolePresets;

    std::map<std::string, AccessToken> accessTokens;   // by token
    std::map<std::string, RefreshToken> refreshTokens; // by token
    std::map<std::string, OneTimeCode> oneTimeCodes;   // by e-mail address
    std::map<std::string, SignInAttempts> signInAttempts; // by e-mail address
    std::map<std::string, ProviderCode> providerCodes; // by code

    // Each store's products, units and categories, by store id.
    StoreMap<CatalogStore> catalogs;
    // Each store's customers and their credit notes, by store id.
    StoreMap<CustomerBook> customerBooks;
    // Each store's suppliers, by store id.
    StoreMap<SupplierBook> supplierBooks;
    // Each store's payments in and out, by store id.
    StoreMap<PartyPaymentBook> paymentBooks;
    // Each store's money accounts and their movements, by store id.
    StoreMap<AccountBook> accountBooks;
    // Each store's expenses and expense categories, by store id.
    StoreMap<ExpenseBook> expenseBooks;
    // Each store's sales documents and the parties they name, by store id.
    StoreMap<BillStore> billBooks;
    // Each store's purchases, by store id.
    StoreMap<PurchaseBook> purchaseBooks;
    // Each store's purchase orders, by store id.
    StoreMap<PurchaseOrderBook> purchaseOrderBooks;
    // Each store's delivery challans, by store id.
    StoreMap<ChallanBook> challanBooks;
    // Each store's purchase returns, by store id.
    StoreMap<PurchaseReturnBook> purchaseReturnBooks;
    // Each store's sale returns, by store id.
    StoreMap<ReturnBook> returnBooks;

    // The application version that /app-versions/status reports as blocked; empty: none.
    std::string blockedAppVersion;

    // The desktop's active marketing banner and what the app recorded of it.
    enum class BannerMode {
        Shown,       // picture and a web link
        None,        // no active banner
        NoLink,      // a banner without a link
        BadLink,     // a link that is not a web page (file:)
        BrokenImage, // the picture answers 404
    };
    BannerMode bannerMode = BannerMode::Shown;
    std::string bannerId = "bnr_1";
    int bannerImpressions = 0;
    int bannerClicks = 0;

    // Failures on demand: the first N store-list requests answer 503, and the read of this
    // store answers 500.
    int failStoreListRemaining = 0;
    std::string failStoreReadId;

    // The first replies to creates sent with an Idempotency-Key.
    IdempotentReplies idempotentReplies;
    // The records each store held after its last change.
    RecordTally recordTally;
    // Each store's record versions, by store id (see RecordVersions).
    StoreMap<RecordVersions> recordVersions;
    // How many imports each store has running, by store id: no restore runs meanwhile.
    StoreMap<int> runningImports;

    // Each store's revision, counted by the route table for every request of the store but a read,
    // whatever it changes: what is kept of the books for reports is good only at the revision it
    // was built at.
    StoreMap<std::uint64_t> revisions;
    // What the report routes built of each store's books, by store id (see reports/report_books.h).
    struct KeptReports {
        std::uint64_t revision = 0;
        std::shared_ptr<const ReportLedgers> ledgers;
        std::shared_ptr<const ReportDocuments> documents;
    };
    StoreMap<KeptReports> keptReports;

    // Uploaded logos by store id.
    struct Logo {
        std::string contentType;
        std::string bytes;
    };
    StoreMap<Logo> logos;

    // A store's sales documents, pointed at the store's customers, which they name.
    BillStore &billsOf(const std::string &organizationId);

    // The most records one store holds, the stores one account owns together, and all stores
    // together: past any of them a store takes no new record, so that the memory the books and
    // their reports take, and how long a store's whole history takes to read, stay bounded, and no
    // account fills what the others share (an account holds half of it at most). A record is any
    // entry of a store's books: a document, party, product, payment, expense, account, unit,
    // category, tax rule or barcode, and each stock or money movement made.
    static constexpr std::size_t maxRecordsPerStore = 200000;
    static constexpr std::size_t maxRecordsPerAccount = 200000;
    static constexpr std::size_t maxRecordsInAll = 400000;
    // The most stores one account owns.
    static constexpr std::size_t maxStoresPerAccount = 20;
    // How many records the store holds. Hold the store's lock.
    std::size_t recordsOf(const std::string &organizationId);
    // Notes what the store holds now for the caps on its account's and all stores. Hold the
    // store's lock.
    void countRecords(const std::string &organizationId);
    // Why the store may not take `adding` more records (they would pass its cap, its owner's or all
    // stores'), with the limit; nothing while it has room. The one check of every write that adds records:
    // a create (the route table), an import's row, an edit that moves stock or money. Hold the
    // store's lock.
    std::optional<std::string> whyFull(const std::string &organizationId, std::size_t adding = 1);
    // Why the user may not open another store (they own as many as an account may), or nothing.
    // Hold the accounts lock.
    std::optional<std::string> whyNoNewStore(const std::string &userId) const;

    // The active (not merely invited) membership of a user in a store, or null.
    const Membership *membershipOf(const std::string &userId, const std::string &organizationId) const;

    // The user with this address, created on first sign-in.
    const User &userForEmail(const std::string &email);

    // Next numeric suffix for generated ids.
    IdCounter nextId{1000};
    std::string newId(const std::string &prefix);

    // The sixteen permission modules, each with level.
    static Json permissionsAll(const std::string &level);
    // The sixteen modules: these managed, those viewed, the rest none.
    static Json permissionsWith(std::initializer_list<const char *> manage, std::initializer_list<const char *> view);
    // A store record with the defaults of a new store.
    static Json organizationRecord(const std::string &id, const std::string &name);

    // The demo data: owner@demo.tessaly.in owns one store in Maharashtra; multi@demo.tessaly.in
    // belongs to three stores (owner of one with a logo and a design name the client does not know,
    // view-only accountant, and an unknown "PARTNER" role);
    // new@demo.tessaly.in belongs to none; viewer@demo.tessaly.in may view every module of the
    // owner's store and change nothing. The owner's team also has manager@ (a store manager who
    // manages the team), assistant@ (invited, not joined), cashier@ (a saved preset) and
    // auditor@ (a role word the client does not know).
    static DemoStore withDemoData();
};

} // namespace devbackend
