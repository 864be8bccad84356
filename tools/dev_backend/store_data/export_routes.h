#pragma once

namespace devbackend {

class RouteTable;

// /export/{products|customers|bills|expenses}?format=csv|xlsx|json: one of the store's datasets as
// a CSV file, a workbook, or a JSON table of headers and rows. Bills and expenses are those of the
// trailing 30 India days, today included. Members who may manage the settings only.
void registerExportRoutes(RouteTable &routes);

} // namespace devbackend
