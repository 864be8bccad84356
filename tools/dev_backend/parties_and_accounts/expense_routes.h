#pragma once

namespace devbackend {

class RouteTable;

// /expenses: the newest 50 expenses by day (of one category with ?categoryId=) with the integer
// count and the sum of all that match; recording one takes its amount from its account with an
// "EXPENSE" movement; an edit (the whole record and a reason) and a deletion (?reason=) put the
// money back first. /expense-categories: the categories by name, and adding one. Changes need
// manage rights on expenses.
void registerExpenseRoutes(RouteTable &routes);

} // namespace devbackend
