#pragma once

#include <QList>
#include <QWidget>

class AppTheme;
class ChipGroup;
class InvoiceDocumentDelegate;
class InvoiceDocumentListModel;
class InvoiceDocumentPrinter;
class InvoicesController;
class InvoicesSummaryTile;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTimer;
class QVBoxLayout;
class ReportPeriodSelector;
class StoreSession;

// The invoices register: "Invoices", the period (no quarter), the ad, then for the period the
// number and total of each kind of document, chips that narrow the list to one kind (tapping the
// chosen one loads again), a search by number or party sent on every keystroke, and the
// documents, newest first, each with a printer button that saves its PDF. A failed first load
// shows its error with "Retry"; a failed reload keeps the register and says so above the list.
// The controller is made the first time the screen is shown, and the first load starts then.
class InvoicesScreen : public QWidget {
    Q_OBJECT
public:
    explicit InvoicesScreen(const StoreSession &session, QWidget *parent = nullptr);

    InvoicesController *controller() const { return m_controller; }
    InvoiceDocumentPrinter *printer() const { return m_printer; }
    ReportPeriodSelector *selector() const { return m_selector; }
    const QList<InvoicesSummaryTile *> &summaryTiles() const { return m_tiles; }
    const QList<QPushButton *> &typeChips() const;
    QLineEdit *searchField() const { return m_search; }
    QListView *documentList() const { return m_list; }
    InvoiceDocumentListModel *documents() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initialize();
    QWidget *buildHeader(const AppTheme &theme, QWidget *parent);
    QWidget *buildFailed(const AppTheme &theme, QWidget *parent);
    QWidget *buildRegister(const AppTheme &theme, QWidget *parent);
    QWidget *buildSummary(const AppTheme &theme, QWidget *parent);
    QWidget *buildFilters(const AppTheme &theme, QWidget *parent);
    QWidget *buildEmpty(const AppTheme &theme, QWidget *parent);
    void refresh();
    void refreshPrinting();
    void printRow(int row);

    const StoreSession &m_session;
    InvoicesController *m_controller = nullptr;
    InvoiceDocumentPrinter *m_printer = nullptr;
    ReportPeriodSelector *m_selector = nullptr;
    QWidget *m_firstLoad = nullptr;
    QWidget *m_failed = nullptr;
    QLabel *m_failedText = nullptr;
    QWidget *m_register = nullptr;
    QList<InvoicesSummaryTile *> m_tiles;
    ChipGroup *m_chips = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_reloadError = nullptr;
    QWidget *m_empty = nullptr;
    InvoiceDocumentListModel *m_model = nullptr;
    InvoiceDocumentDelegate *m_delegate = nullptr;
    QListView *m_list = nullptr;
    QTimer *m_ringTurn = nullptr;
};
