#pragma once

#include <QString>

#include <optional>

// A purchase's reference as every page, list, register, report and PDF names it: the supplier's
// reference number, or "—" when the purchase has none (never the supplier's name).
QString purchaseReferenceText(const std::optional<QString> &referenceNumber);
