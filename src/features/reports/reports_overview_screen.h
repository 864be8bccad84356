#pragma once

#include <QWidget>

class BusyButton;
class QLabel;
class QStackedLayout;
class ReportsOverviewController;
class ReportsOverviewGrid;
class StoreSession;

// The "Reports" page: six cards that put sales, stock warnings, income, money accounts, GST and
// purchases side by side. A spinner until the first four replies are in, the failure with "Retry"
// while there are none, then the cards; a failed reload says so above the cards it keeps. "Refresh"
// and F5 load again.
class ReportsOverviewScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportsOverviewScreen(const StoreSession &session, QWidget *parent = nullptr);

    ReportsOverviewController *controller() const { return m_controller; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildCards();
    void reload();
    void refresh();

    const StoreSession &m_session;
    ReportsOverviewController *m_controller = nullptr; // made on first show, owned by the screen
    QStackedLayout *m_faces;
    QWidget *m_progressFace;
    QWidget *m_errorFace;
    QLabel *m_errorText;
    QWidget *m_cardsFace;
    BusyButton *m_refresh;
    QWidget *m_staleError;
    QLabel *m_staleText;
    ReportsOverviewGrid *m_grid;
};
