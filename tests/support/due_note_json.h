#pragma once

#include <nlohmann/json.hpp>

// A note as a bill's ("creditNoteNumber") or a purchase's ("debitNoteNumber") reply lists it: its
// number, its moment, what it is worth and how that settled.
inline nlohmann::ordered_json dueNoteJson(const char *numberKey, const char *number, const char *appliedAt,
                                          double dueReduction, double refunded, double credit = 0)
{
    return nlohmann::ordered_json{{numberKey, number},
                                  {"appliedAt", appliedAt},
                                  {"amount", dueReduction + refunded + credit},
                                  {"dueReduction", dueReduction},
                                  {"refundedAmount", refunded},
                                  {"creditAmount", credit}};
}
