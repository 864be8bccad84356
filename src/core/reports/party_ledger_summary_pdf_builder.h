#pragma once

#include "core/reports/party_ledger_summary_report.h"
#include "core/reports/report_pdf_blocks.h"

#include <QByteArray>

// The party ledger PDF of all time: the count and the three totals as cards ("Total Due" never
// red, whatever its sign), then every party with its phone and figures. Customer or supplier
// wording follows the report's own partyType, not the screen's.
ReportPdfBlocks partyLedgerSummaryPdfBlocks(const PartyLedgerSummaryReport &report);
// Raises PdfError.
QByteArray buildPartyLedgerSummaryPdf(const PartyLedgerSummaryReport &report);
