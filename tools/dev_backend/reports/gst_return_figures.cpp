/*
 * Works out one period's GST totals in integer paise and lays them out as JSON and as an export
 * table. GstReturnFigures::of reads the sales lines, the credit notes and the input credit, then
 * subtracts the notes from the supplies figure by figure, stopping at 0 and keeping the remainder
 * as an excess. The JSON and sheet methods read stored figures, so those that are not static need
 * a struct that of has filled. Amounts become rupees through gstReturnRupees in the JSON, while
 * the sheet's money cells are handed paise.
 */
#include "dev_backend/reports/gst_return_figures.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace devbackend {

namespace {

using GstReturnJson = nlohmann::ordered_json;

// netPayable goes below 0 when the credit is larger: 50000 paise collected against 80000 paid
// gives -300 rupees.
GstReturnJson gstReturnHeadJson(long long collected, long long paid)
{
    return GstReturnJson{{"collected", gstReturnRupees(collected)},
                         {"paid", gstReturnRupees(paid)},
                         {"netPayable", gstReturnRupees(collected - paid)}};
}

// Purchase returns hold rupees as floating point, so the product is rounded, not cut off: 1.15 *
// 100 comes to just under 115 and would lose a paisa. A missing or non-numeric amount counts as 0.
long long returnPaise(const GstReturnJson &line, const char *key)
{
    const auto it = line.find(key);
    return it != line.end() && it->is_number() ? std::llround(it->get<double>() * 100) : 0;
}

// An absent, non-string or empty GSTIN counts as none, in line with the test on the ledger lines
// in InputCredit::of, so that a purchase and its return are judged alike.
bool hasSupplierGstin(const GstReturnJson &purchase)
{
    const auto gstin = purchase.find("supplierGstin");
    return gstin != purchase.end() && gstin->is_string() && !gstin->get<std::string>().empty();
}

} // namespace

double gstReturnRupees(long long paise)
{
    return static_cast<double>(paise) / 100;
}

GstReturnFigures::Heads GstReturnFigures::Heads::minus(const Heads &other) const
{
    return Heads{igst - other.igst, cgst - other.cgst, sgst - other.sgst, cess - other.cess};
}

// Each head is cut at 0 by itself, so a surplus under one never lowers another: a net of IGST -300
// and CGST 200 leaves 0 and 200 to pay.
GstReturnFigures::Heads GstReturnFigures::Heads::payable() const
{
    return Heads{std::max(0LL, igst), std::max(0LL, cgst), std::max(0LL, sgst), std::max(0LL, cess)};
}

// Negating first makes the surpluses positive and the amounts due negative, which payable then
// cuts to 0: IGST -300 and CGST 200 carry forward 300 and 0.
GstReturnFigures::Heads GstReturnFigures::Heads::carriedForward() const
{
    return negated().payable();
}

GstReturnFigures GstReturnFigures::of(const ReportBooks &books, LedgerInstant from, LedgerInstant to)
{
    GstReturnFigures figures;
    for (const GstLedgerLine &line : books.ledgers().gstLines(from, to)) {
        // Only the taxable value is split by rate; the tax of every line goes into the same heads
        // below.
        if (line.ratePercent > 0)
            figures.suppliedTaxable += line.taxablePaise;
        else
            figures.suppliedNilRated += line.taxablePaise;
        figures.suppliedTax.igst += line.igstPaise;
        figures.suppliedTax.cgst += line.cgstPaise;
        figures.suppliedTax.sgst += line.sgstPaise;
        figures.suppliedTax.cess += line.cessPaise;
    }
    // Kept whole because gstLeftOut below needs its unfiled notes too, and expects them to cover
    // the same from..to.
    const GstCreditNotes notes = GstCreditNotes::of(books, from, to);
    for (const GstCreditNote &note : notes.filed)
        figures.creditNotes.add(note);
    const InputCredit input = InputCredit::of(books, from, to);
    figures.purchaseCredit = input.purchases;
    figures.debitNoteCount = input.debitNoteCount;
    figures.debitNoteCredit = input.debitNotes;
    // 3.1 takes no negative value: notes beyond the supplies are carried, not filed.
    const auto filed = [](long long supplied, long long noted, long long &excess) {
        // At most one of the two results is above 0. Supplies of 10000 with notes of 4000 file
        // 6000 and no excess; with notes of 12500 they file 0 and an excess of 2500.
        excess = std::max(0LL, noted - supplied);
        return std::max(0LL, supplied - noted);
    };
    // Valid only after the loop over notes.filed has summed them. Heads::of goes by field name,
    // since GstReturnSums keeps its heads in another order.
    const Heads noted = Heads::of(figures.creditNotes.rated);
    figures.outwardTaxable = filed(figures.suppliedTaxable, figures.creditNotes.rated.taxable, figures.excessTaxable);
    figures.nilRatedTaxable = filed(figures.suppliedNilRated, figures.creditNotes.nilRatedPaise, figures.excessNilRated);
    // The entries follow the member order of Heads: igst, cgst, sgst, cess. Each head is cut at 0
    // separately, so one can have an excess while the others still file tax.
    figures.outwardTax = {filed(figures.suppliedTax.igst, noted.igst, figures.excessTax.igst),
                          filed(figures.suppliedTax.cgst, noted.cgst, figures.excessTax.cgst),
                          filed(figures.suppliedTax.sgst, noted.sgst, figures.excessTax.sgst),
                          filed(figures.suppliedTax.cess, noted.cess, figures.excessTax.cess)};
    // Unlike the outward figures, the credit is not held at 0: when debit notes exceed the
    // period's purchases it turns negative, and subtracting it then raises the tax payable.
    figures.credit = input.net();
    figures.leftOut = gstLeftOut(books, notes, from, to);
    return figures;
}

GstReturnFigures::InputCredit GstReturnFigures::InputCredit::of(const ReportBooks &books, LedgerInstant from,
                                                                LedgerInstant to)
{
    InputCredit credit;
    for (const GstPurchaseLedgerLine &line : books.ledgers().purchaseLines(from, to)) {
        if (!line.supplierGstin || line.supplierGstin->empty())
            continue;
        credit.purchases.igst += line.igstPaise;
        credit.purchases.cgst += line.cgstPaise;
        credit.purchases.sgst += line.sgstPaise;
    }
    // Goods sent back take their credit with them, in the period of the return.
    std::set<std::string> creditedPurchases;
    // Purchases of every date are collected, not just those of the period, because goods returned
    // now may have been bought earlier.
    for (const GstReturnJson &purchase : books.purchases.purchases) {
        if (hasSupplierGstin(purchase))
            creditedPurchases.insert(purchase["id"].get<std::string>());
    }
    for (const GstReturnJson &returned : books.purchaseReturns.returns) {
        // A return that yields no instant is skipped, as it belongs to no period. Both ends of the
        // period are included, as for the ledger lines.
        const auto at = returned["createdAt"].is_string() ? parseInstant(returned["createdAt"].get<std::string>())
                                                          : std::nullopt;
        if (!at || *at < from || *at > to || !creditedPurchases.contains(returned["purchaseId"].get<std::string>()))
            continue;
        // Counted once per return, whatever number of items it has and even if they carry no tax.
        ++credit.debitNoteCount;
        for (const Json &line : returned["items"]) {
            credit.debitNotes.igst += returnPaise(line, "igstAmount");
            credit.debitNotes.cgst += returnPaise(line, "cgstAmount");
            credit.debitNotes.sgst += returnPaise(line, "sgstAmount");
        }
    }
    return credit;
}

nlohmann::ordered_json GstReturnFigures::itcJson(const Heads &credit)
{
    return GstReturnJson{{"igstAmount", gstReturnRupees(credit.igst)},
                         {"cgstAmount", gstReturnRupees(credit.cgst)},
                         {"sgstAmount", gstReturnRupees(credit.sgst)},
                         {"cessAmount", gstReturnRupees(credit.cess)},
                         {"totalItc", gstReturnRupees(credit.total())}};
}

nlohmann::ordered_json GstReturnFigures::suppliesJson(long long taxable, long long nilRated, const Heads &tax)
{
    return GstReturnJson{{"taxableValue", gstReturnRupees(taxable)},
                         {"nilRatedValue", gstReturnRupees(nilRated)},
                         {"igstAmount", gstReturnRupees(tax.igst)},
                         {"cgstAmount", gstReturnRupees(tax.cgst)},
                         {"sgstAmount", gstReturnRupees(tax.sgst)},
                         {"cessAmount", gstReturnRupees(tax.cess)}};
}

nlohmann::ordered_json GstReturnFigures::headsJson() const
{
    return GstReturnJson{{"igst", gstReturnHeadJson(outwardTax.igst, credit.igst)},
                         {"cgst", gstReturnHeadJson(outwardTax.cgst, credit.cgst)},
                         {"sgst", gstReturnHeadJson(outwardTax.sgst, credit.sgst)},
                         {"cess", gstReturnHeadJson(outwardTax.cess, credit.cess)},
                         {"total", gstReturnHeadJson(outwardTax.total(), credit.total())}};
}

nlohmann::ordered_json GstReturnFigures::excessJson() const
{
    return suppliesJson(excessTaxable, excessNilRated, excessTax);
}

nlohmann::ordered_json GstReturnFigures::debitNotesJson() const
{
    GstReturnJson notes{{"count", debitNoteCount}};
    // Merges the credit's keys in after "count"; none of them has that name, so the count is not
    // overwritten.
    notes.update(itcJson(debitNoteCredit));
    return notes;
}

// The cells must stay in the order of the headers in sheet. A taxable value of nullopt gives a
// blank cell, while 0 still gives a money cell.
std::vector<ReportSheet::Cell> GstReturnFigures::sheetRow(const char *table, std::string particulars,
                                                          std::optional<long long> taxable, const Heads &heads,
                                                          bool withTotal)
{
    return {ReportSheet::text(table),
            ReportSheet::text(std::move(particulars)),
            taxable ? ReportSheet::money(*taxable) : ReportSheet::text(""),
            ReportSheet::money(heads.igst),
            ReportSheet::money(heads.cgst),
            ReportSheet::money(heads.sgst),
            ReportSheet::money(heads.cess),
            withTotal ? ReportSheet::money(heads.total()) : ReportSheet::text("")};
}

ReportSheet GstReturnFigures::sheet(const Tables &tables) const
{
    // Signed per head: payable and carriedForward each take one side of it for the last two rows.
    const Heads net = outwardTax.minus(credit);
    ReportSheet sheet;
    sheet.headers = {"Table",    "Particulars", "Taxable Value (₹)", "IGST (₹)",
                     "CGST (₹)", "SGST (₹)",    "Cess (₹)",          "Total Tax (₹)"};
    // Only a return that sets this table number gets the gross rows; otherwise the net row comes
    // first.
    if (tables.creditNotes) {
        sheet.rows.push_back(sheetRow(tables.outward, "Taxable supplies made", suppliedTaxable, suppliedTax));
        // Shown negative so that the rows add up to the net one. Where the notes are larger they
        // do not: 100 supplied and -120 noted give a net of 0, with the missing 20 in the excess
        // row.
        sheet.rows.push_back(sheetRow(tables.creditNotes, "Credit notes issued (less)", -creditNotes.rated.taxable,
                                      Heads::of(creditNotes.rated).negated()));
    }
    sheet.rows.push_back(
        sheetRow(tables.outward, "Outward taxable supplies, net of credit notes", outwardTaxable, outwardTax));
    // A figure the notes take below 0 is filed as 0; what they exceed it by stands beside it.
    if (excessTaxable != 0 || excessTax.any()) {
        sheet.rows.push_back(sheetRow(tables.outward, "Credit notes beyond these supplies: carry to the next return",
                                      excessTaxable, excessTax));
    }
    // The empty Heads puts 0 under each tax column and in the total, not blanks.
    sheet.rows.push_back(sheetRow(tables.nilRated, "Nil-rated / exempt supplies (0% lines), net of credit notes",
                                  nilRatedTaxable, {}));
    if (excessNilRated != 0) {
        sheet.rows.push_back(sheetRow(tables.nilRated,
                                      "Credit notes on 0% lines beyond these supplies: carry to the next return",
                                      excessNilRated, {}));
    }
    if (tables.creditNotes) {
        sheet.rows.push_back(
            sheetRow(tables.credit, "ITC from purchase entries", std::nullopt, purchaseCredit));
        sheet.rows.push_back(sheetRow(tables.credit, "Goods returned to suppliers, debit notes (less)", std::nullopt,
                                      debitNoteCredit.negated()));
    }
    sheet.rows.push_back(
        sheetRow(tables.credit, "All other ITC (purchase entries less returns to suppliers)", std::nullopt, credit));
    // Each head on its own, with no total across heads: a credit left under one head pays none of
    // another's tax.
    sheet.rows.push_back(sheetRow(tables.payment, "Tax payable", std::nullopt, outwardTax, false));
    sheet.rows.push_back(sheetRow(tables.payment, "ITC available", std::nullopt, credit, false));
    // For each head, this row less the carry-forward row equals tax payable less ITC available,
    // and at least one of the two is 0.
    sheet.rows.push_back(
        sheetRow(tables.payment, "Payable (no cross-head set-off)", std::nullopt, net.payable(), false));
    sheet.rows.push_back(sheetRow(tables.payment, "ITC to carry forward", std::nullopt, net.carriedForward(), false));
    return sheet;
}

} // namespace devbackend
