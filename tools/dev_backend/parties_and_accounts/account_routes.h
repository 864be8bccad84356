#pragma once

namespace devbackend {

class RouteTable;

// /accounts: the store's bank, cash and cheque accounts, the balance summary, the movements of all
// accounts or of one, creation, update and deletion, manual entries and transfers. Reads need view
// rights on "accounts", changes manage rights; the list is read also by the members who record a
// payment, refund or expense into an account (billing, quotations, purchases, expenses) and by the
// bank statement's (financial reports).
void registerAccountRoutes(RouteTable &routes);

} // namespace devbackend
