#pragma once

namespace devbackend {

class RouteTable;

// The two cash books of a period, each with its CSV and Excel exports; they need view rights on
// sales reports.
// - /reports/all-transactions: every money-account movement of the period, oldest first; credit
//   is the sum of the amounts of zero or more, debit of the others without sign, and each account's
//   activity the sum of its amounts without sign.
// - /reports/day-book: every bill (money "in", its grand total), purchase and expense ("out"), and
//   every credit note ("CREDIT_NOTE", out) and debit note ("DEBIT_NOTE", in) for its amount on the
//   day it was raised, by date, with in, out, their difference and the totals by type.
void registerCashBookReportRoutes(RouteTable &routes);

} // namespace devbackend
