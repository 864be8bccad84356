#pragma once

#include "core/parties/party_models.h"
#include "core/reports/party_ledger_summary_row.h"
#include "features/reports/report_screen_frame.h"
#include "features/reports/report_table_model.h"

class KeyboardSearchDropdown;
class ChipGroup;
class CircularProgressIndicator;
class PartyLedgerReportController;
class QAction;
class QLabel;
class QPushButton;
class ReportSummaryCard;
class ReportTable;
class SearchField;

// Every customer's or every supplier's billed (purchased), paid and due totals of all time. Two
// chips switch between customers and suppliers; the search box finds one party by name or phone,
// and picking it, or clicking a row of the table, opens that party's ledger; the report reloads
// when the ledger closes. Its files hold every party's phone and dues, so only members who manage
// the financial reports get the export row. A party's ledger and the search are the customers'
// (the suppliers': purchases') own: without view rights on that module neither is offered, and a
// line says why.
class PartyLedgerReportScreen : public ReportScreenFrame {
    Q_OBJECT
public:
    explicit PartyLedgerReportScreen(const StoreSession &session, QWidget *parent = nullptr);

    PartyLedgerReportController *partyLedgerController() const;
    // The table's rows: "Total Due" in the error colour while something is owed.
    static QList<ReportRow> tableRows(const QList<PartyLedgerSummaryRow> &rows);
    QPushButton *customersChip() const { return m_customersChip; }
    QPushButton *suppliersChip() const { return m_suppliersChip; }
    SearchField *searchField() const { return m_search; }
    QAction *clearSearchAction() const { return m_clearSearch; }
    CircularProgressIndicator *searchSpinner() const { return m_searchSpinner; }
    KeyboardSearchDropdown *searchResults() const { return m_results; }
    QLabel *searchErrorLabel() const { return m_searchError; }
    QLabel *closedLedgersLabel() const { return m_closedLedgers; }
    ReportSummaryCard *summaryCard() const { return m_summary; }
    QLabel *heading() const { return m_heading; }
    ReportTable *table() const { return m_table; }

protected:
    ReportController *makeController(ApiClient api, AuthController &auth, Clock &clock) override;
    QWidget *buildAboveSelector(const AppTheme &theme) override;
    bool offersExports() const override;
    QWidget *buildBody(const AppTheme &theme) override;
    void refreshBody() override;
    std::function<QByteArray()> pdfBuild() const override;
    std::optional<std::pair<QDateTime, QDateTime>> heldPeriod() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPartyType(const QString &partyType);
    // Whether the member may open the ledgers (and search) of the parties shown.
    bool ledgersOpen() const;
    void refreshSearch();
    void placeSearchSpinner();
    // Empties the search, opens the party's ledger (a customer's or a supplier's, as the report
    // shows) and reloads the report once it closes.
    QCoro::Task<> openParty(Party party);

    ChipGroup *m_partyTypes = nullptr;
    QPushButton *m_customersChip = nullptr;
    QPushButton *m_suppliersChip = nullptr;
    SearchField *m_search = nullptr;
    QAction *m_clearSearch = nullptr;
    CircularProgressIndicator *m_searchSpinner = nullptr;
    KeyboardSearchDropdown *m_results = nullptr;
    QLabel *m_searchError = nullptr;
    QLabel *m_closedLedgers = nullptr;
    ReportSummaryCard *m_summary = nullptr;
    QLabel *m_heading = nullptr;
    ReportTable *m_table = nullptr;
    // The rows in the table: holding them keeps their buffer, so a new report never shares its
    // address and a refresh for a search leaves the table alone.
    QList<PartyLedgerSummaryRow> m_tableRows;
    // The results in the box, held for the same reason.
    QList<Party> m_shownResults;
    bool m_openingLedger = false;
};
