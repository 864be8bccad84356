#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The tables that the GST returns share, on screen and in PDFs: documents of registered parties,
// one row per document and rate (number, date, party, GSTIN, rate, amounts, value), the other
// documents consolidated per kind of supply and rate (type, rate, count, amounts, value), and the
// credit notes, one row per note and rate (number, date, customer, GSTIN for a registered one,
// the invoice it credits, rate, amounts, value). A side without cess leaves its cess column out.

struct GstReturnColumn {
    QString header;
    bool numeric = false; // right-aligned on screen
    bool namesRow = false; // what a row is called on screen: a document's number and rate, say
};

// The money of one row after its rate: the taxable value and the heads.
struct GstReturnAmounts {
    double taxable = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    std::optional<double> cess; // none on a side without cess
};

// The amounts of a purchase-side row: its taxable value and three heads, no cess.
template <typename Row>
GstReturnAmounts gstReturnAmountsWithoutCess(const Row &row)
{
    return {row.taxableAmount, row.cgstAmount, row.sgstAmount, row.igstAmount, std::nullopt};
}

// How the cells write money and rates: on screen "₹950.50" and "18%", in PDFs "950.50" and "18".
struct GstReturnFormats {
    QString (*money)(double);
    QString (*rate)(double);

    static GstReturnFormats screen();
    static GstReturnFormats pdf();
};

// The headers of the document table: number, "Date", party, "GSTIN", "Rate %", "Taxable", "CGST",
// "SGST", "IGST", "Cess" when withCess, then the value's header.
QList<GstReturnColumn> gstReturnDocumentColumns(const QString &numberHeader, const QString &partyHeader, bool withCess,
                                                const QString &valueHeader);
// One row of the document table; the date is the instant's day in India.
QStringList gstReturnDocumentCells(const GstReturnFormats &formats, const QString &number, const QDateTime &date,
                                   const QString &party, const QString &gstin, double ratePercent,
                                   const GstReturnAmounts &amounts, double value);

// The headers of the consolidated table: "Type", "Rate %", the count's header, "Taxable",
// "CGST", "SGST", "IGST", "Cess" when withCess, "Total Value".
QList<GstReturnColumn> gstReturnConsolidatedColumns(const QString &countHeader, bool withCess);
// One row of the consolidated table: "Inter-state" or "Intra-state", the rate, the count.
QStringList gstReturnConsolidatedCells(const GstReturnFormats &formats, bool interstate, double ratePercent,
                                       qint64 count, const GstReturnAmounts &amounts, double value);

// The headers of the credit-note table: "Credit Note #", "Date", "Customer", "GSTIN" withGstin,
// "Original Invoice #", "Rate %", "Taxable", "CGST", "SGST", "IGST", "Cess", then the value's
// header.
QList<GstReturnColumn> gstReturnNoteColumns(bool withGstin, const QString &valueHeader);
// One row of the credit-note table, with a GSTIN cell when gstin is given; the date is the
// instant's day in India, and a note without a customer's name is a walk-in's.
QStringList gstReturnNoteCells(const GstReturnFormats &formats, const QString &number, const QDateTime &date,
                               const QString &customer, const std::optional<QString> &gstin,
                               const QString &originalInvoice, double ratePercent, const GstReturnAmounts &amounts,
                               double value);

// The headers alone, for PDF tables.
QStringList gstReturnHeaders(const QList<GstReturnColumn> &columns);
