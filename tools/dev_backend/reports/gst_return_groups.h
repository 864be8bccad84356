#pragma once

#include "dev_backend/reports/gst_ledger.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace devbackend {

// The money of ledger lines summed, in paise; the purchase side leaves cess at zero.
struct GstReturnSums {
    long long taxable = 0;
    long long cgst = 0;
    long long sgst = 0;
    long long igst = 0;
    long long cess = 0;

    void add(const GstReturnSums &other);
    long long gst() const { return cgst + sgst + igst; } // without cess
    long long tax() const { return gst() + cess; }
    long long value() const { return taxable + tax(); }
    GstReturnSums negated() const { return {-taxable, -cgst, -sgst, -igst, -cess}; }

    // row with "taxableAmount", "cgstAmount", "sgstAmount", "igstAmount", "cessAmount" only
    // withCess, and the value under valueKey, in rupees.
    nlohmann::ordered_json amountsJson(nlohmann::ordered_json row, const char *valueKey, bool withCess) const;
};

// How a GST return splits one side's ledger lines: the documents of registered parties one by
// one with their lines summed per rate (in date order once sorted), and the others consolidated
// per kind of supply (intra-state first) and rate, counting their distinct documents. A document's
// value is its whole total, counted once however many rates it spans.
template <typename Line>
class GstReturnGroups {
public:
    struct Document {
        const Line *first = nullptr; // the document's first line, for its number, date and party
        LedgerInstant instant;
        long long valuePaise = 0; // the whole document's total, round-off included
        std::map<long long, std::pair<double, GstReturnSums>> byRate; // keyed by the rate in thousandths
    };
    struct Consolidated {
        double ratePercent = 0;
        GstReturnSums sums;
        std::set<std::string_view> documents;
    };

    // Adds a line of document id dated at, whose whole total is documentValue; the line and the
    // id must outlive the groups.
    void add(const Line &line, std::string_view id, LedgerInstant at, bool registered, double ratePercent,
             bool interstate, const GstReturnSums &sums, long long documentValue)
    {
        const long long rateKey = std::llround(ratePercent * 1000);
        m_total.add(sums);
        if (registered) {
            const auto [index, added] = m_registeredIndex.emplace(id, m_registered.size());
            if (added) {
                m_registered.push_back({&line, at, documentValue, {}});
                m_documentValue += documentValue;
            }
            auto &rate = m_registered[index->second].byRate[rateKey];
            rate.first = ratePercent;
            rate.second.add(sums);
        } else {
            Consolidated &group = m_others[{interstate, rateKey}];
            group.ratePercent = ratePercent;
            group.sums.add(sums);
            group.documents.insert(id);
            if (m_otherDocuments.insert(id).second)
                m_documentValue += documentValue;
        }
    }

    // Takes sums off the others' row of that kind of supply and rate, which it makes when the
    // period has none (a note on an earlier document); the totals keep what was supplied.
    void takeOffOthers(bool interstate, double ratePercent, const GstReturnSums &sums)
    {
        Consolidated &group = m_others[{interstate, std::llround(ratePercent * 1000)}];
        group.ratePercent = ratePercent;
        group.sums.add(sums.negated());
    }

    // The registered parties' documents, in date order (the order added among equal dates).
    std::vector<Document> registered() const
    {
        std::vector<Document> documents = m_registered;
        std::stable_sort(documents.begin(), documents.end(),
                         [](const Document &a, const Document &b) { return a.instant < b.instant; });
        return documents;
    }
    // The others, keyed by (inter-state, rate in thousandths).
    const std::map<std::pair<bool, long long>, Consolidated> &others() const { return m_others; }
    std::size_t otherDocumentCount() const { return m_otherDocuments.size(); }
    const GstReturnSums &total() const { return m_total; }
    // Every document's whole total, each counted once.
    long long documentValue() const { return m_documentValue; }

private:
    std::vector<Document> m_registered;
    std::unordered_map<std::string_view, std::size_t> m_registeredIndex;
    std::map<std::pair<bool, long long>, Consolidated> m_others;
    std::set<std::string_view> m_otherDocuments;
    GstReturnSums m_total;
    long long m_documentValue = 0;
};

} // namespace devbackend
