/*
 * Builds a fixed payment book of customer receipts and supplier payments. The same records feed
 * the payment lists and the seed posting that moves the accounts, so a change to an amount,
 * direction or account here changes balances as well as lists.
 */
#include "dev_backend/parties_and_accounts/party_payment_book.h"

namespace devbackend {

PartyPaymentBook PartyPaymentBook::demo()
{
    PartyPaymentBook book;
    // Rows go in date order, as the payments field requires. Ids must stay unique because the seed
    // posting derives movement ids from them: pin_1 becomes atx_pin_1.
    book.payments = {
        {"pin_1", "IN", "acc_cash", "cus_1", std::nullopt, "Asha Traders", 2500, std::nullopt,
         "2026-11-03T05:30:00.000Z"},
        {"pin_2", "IN", "acc_hdfc", "cus_2", std::nullopt, "Kiran Stores", 1200, "Against October bills",
         "2026-11-10T09:15:00.000Z"},
        {"pout_1", "OUT", "acc_hdfc", std::nullopt, "sup_1", "Deccan Wholesale", 15000, "Part payment",
         "2026-11-12T07:00:00.000Z"},
        {"pin_3", "IN", "acc_cash", std::nullopt, std::nullopt, "Walk-in", 350, "Advance for a cake order",
         "2026-11-20T12:40:00.000Z"},
        {"pout_2", "OUT", "acc_cash", std::nullopt, "sup_2", "Mehta Packaging", 1800, std::nullopt,
         "2026-11-22T10:00:00.000Z"},
        {"pin_4", "IN", "acc_sbi", "cus_6", std::nullopt, "Deshmukh Caterers", 4200, std::nullopt,
         "2026-11-28T06:45:00.000Z"},
        {"pout_3", "OUT", "acc_hdfc", std::nullopt, "sup_1", "Deccan Wholesale", 9500, std::nullopt,
         "2026-12-01T08:20:00.000Z"},
        {"pin_5", "IN", "acc_cash", "cus_8", std::nullopt, "Hotel Shreyas", 3100, std::nullopt,
         "2026-12-05T11:05:00.000Z"},
    };
    return book;
}

} // namespace devbackend
