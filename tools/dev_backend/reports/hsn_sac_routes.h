#pragma once

namespace devbackend {

class RouteTable;

// /reports/hsn-sac-summary (and its CSV and Excel exports): the GST ledger's lines of the period
// summed by the product's HSN/SAC code, codes in order and the lines without one last, with the
// totals of all rows. Needs view rights on GST reports.
void registerHsnSacRoutes(RouteTable &routes);

} // namespace devbackend
