#include "dev_backend/parties_and_accounts/account_book.h"

namespace devbackend {

AccountBook::Account AccountBook::cashInHand()
{
    return {"acc_cash", "Cash", "CASH", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0};
}

AccountBook AccountBook::demo()
{
    AccountBook book;
    book.accounts = {
        cashInHand(),
        {"acc_hdfc", "HDFC Current Account", "BANK", "HDFC Bank", "Sharma General Store", "HDFC0001234",
         "Station Road, Pune", 0},
        {"acc_sbi", "SBI Savings", "BANK", "State Bank of India", std::nullopt, std::nullopt, std::nullopt, 0},
        {"acc_cheque", "Cheques in hand", "CHEQUE", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0},
    };
    Account &cash = book.accounts[0];
    Account &hdfc = book.accounts[1];
    Account &cheque = book.accounts[3];

    book.record(cash, "atx_1", 20000, "OPENING_BALANCE", "Opening balance", "2025-03-01T04:30:00.000Z");
    book.record(hdfc, "atx_2", 85000, "OPENING_BALANCE", "Opening balance", "2025-03-01T04:31:00.000Z");
    book.record(cheque, "atx_4", 5000, "CAPITAL_IN", "Owner's cheque", "2025-03-10T05:15:00.000Z");
    // 20:00 UTC on 31 March is already 1 April in India.
    book.record(cash, "atx_6", -1500, "TRANSFER_OUT", "To Cheques in hand", "2025-03-31T20:00:00.000Z");
    book.record(cheque, "atx_7", 1500, "TRANSFER_IN", "From Cash", "2025-03-31T20:00:00.000Z");
    book.record(cheque, "atx_8", -4000, "TRANSFER_OUT", "Cheque encashed", "2025-04-02T07:00:00.000Z");
    book.record(cash, "atx_9", 4000, "TRANSFER_IN", "Cheque encashed", "2025-04-02T07:00:00.000Z");
    return book;
}

} // namespace devbackend
