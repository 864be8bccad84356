#include "features/reports/reports_overview_screen.h"

#include "core/reports/reports_overview_controller.h"
#include "core/permissions/permission_map.h"
#include "core/session/store_session.h"
#include "features/reports/report_section.h"
#include "features/reports/reports_overview_grid.h"
#include "features/reports/reports_overview_sections.h"
#include "ui/layout/circular_progress_indicator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/busy_button.h"
#include "ui/widgets/label_factory.h"
#include "ui/widgets/retry_button.h"
#include "ui/widgets/scrollable_page.h"
#include "ui/widgets/varomint_native_ad.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>

ReportsOverviewScreen::ReportsOverviewScreen(const StoreSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("reportsOverview"));
    const AppTheme &theme = AppTheme::current();
    m_faces = new QStackedLayout(this);

    m_progressFace = new QWidget(this);
    auto *progress = new QVBoxLayout(m_progressFace);
    progress->addWidget(new CircularProgressIndicator(theme.colors().primary, m_progressFace), 0, Qt::AlignCenter);

    m_errorFace = new QWidget(this);
    auto *failed = new QVBoxLayout(m_errorFace);
    failed->setSpacing(16);
    failed->addStretch(1);
    m_errorText = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, m_errorFace);
    m_errorText->setObjectName(QStringLiteral("overviewError"));
    m_errorText->setAlignment(Qt::AlignCenter);
    failed->addWidget(m_errorText);
    QPushButton *retry = createRetryButton(QStringLiteral("retryButton"), m_errorFace);
    connect(retry, &QPushButton::clicked, this, &ReportsOverviewScreen::reload);
    failed->addWidget(retry, 0, Qt::AlignCenter);
    failed->addStretch(1);

    m_faces->addWidget(m_progressFace);
    m_faces->addWidget(m_errorFace);
    m_faces->addWidget(buildCards());

    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] {
        if (m_controller && !m_controller->isLoading())
            reload();
    });
    refresh();
}

QWidget *ReportsOverviewScreen::buildCards()
{
    const AppTheme &theme = AppTheme::current();
    m_cardsFace = new QWidget(this);
    QWidget *column = makeScrollablePage(m_cardsFace);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);

    auto *heading = new QHBoxLayout;
    heading->addWidget(createLabel(QStringLiteral("Reports"), theme, {.role = AppTheme::HeadlineMedium}, column), 1);
    m_refresh = new BusyButton(QStringLiteral("Refresh"), theme.colors().primary, column);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    m_refresh->setIcon(AppIcons::icon(QStringLiteral("refresh"), theme.colors().primary));
    m_refresh->setProperty("variant", QStringLiteral("secondary"));
    m_refresh->setToolTip(QStringLiteral("Refresh (F5)"));
    connect(m_refresh, &QPushButton::clicked, this, &ReportsOverviewScreen::reload);
    heading->addWidget(m_refresh, 0, Qt::AlignVCenter);
    layout->addLayout(heading);
    layout->addSpacing(4);
    layout->addWidget(createLabel(QStringLiteral("Everything across the shop in one place -- pick a specific report "
                                                 "from the Reports menu on the left for the full breakdown."),
                                  theme, {.role = AppTheme::BodyMedium}, column));
    layout->addSpacing(24);

    // A reload that failed keeps the cards, and says so above them.
    m_staleError = new QWidget(column);
    auto *stale = new QHBoxLayout(m_staleError);
    stale->setContentsMargins(0, 0, 0, 16);
    m_staleText = createLabel(QString(), theme, {.role = AppTheme::BodyMedium, .color = TextColor::Error}, m_staleError);
    m_staleText->setObjectName(QStringLiteral("staleError"));
    stale->addWidget(m_staleText, 1);
    QPushButton *retry = createRetryButton(QStringLiteral("staleRetryButton"), m_staleError);
    connect(retry, &QPushButton::clicked, this, &ReportsOverviewScreen::reload);
    stale->addWidget(retry);
    layout->addWidget(m_staleError);

    m_grid = new ReportsOverviewGrid(column);
    m_grid->setObjectName(QStringLiteral("overviewGrid"));
    layout->addWidget(m_grid);
    layout->addSpacing(24);
    layout->addWidget(new VaromintNativeAd(column));
    layout->addStretch(1);
    return m_cardsFace;
}

void ReportsOverviewScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_controller)
        return;
    // Only the cards the member may see are asked for: a refusal could never turn into figures.
    const PermissionMap &permissions = m_session.permissions();
    const ReportsOverviewController::Sources sources{.summary = permissions.canView(PermissionModule::Dashboard),
                                                     .profit = permissions.canView(PermissionModule::ReportsSales),
                                                     .gst = permissions.canView(PermissionModule::ReportsGst)};
    m_controller = new ReportsOverviewController(
        m_session.repository<DashboardRepository>(), m_session.repository<ReportSummaryRepository>(),
        m_session.repository<GstReportRepository>(), m_session.repository<Gstr3bReportRepository>(), m_session.auth(),
        m_session.clock(), sources, this);
    connect(m_controller, &ReportsOverviewController::changed, this, &ReportsOverviewScreen::refresh);
    reload();
}

void ReportsOverviewScreen::reload()
{
    if (!m_controller)
        return;
    (void)m_controller->load();
}

void ReportsOverviewScreen::refresh()
{
    if (!m_controller || (m_controller->isLoading() && !m_controller->hasFigures())) {
        m_faces->setCurrentWidget(m_progressFace);
        return;
    }
    if (!m_controller->hasFigures()) {
        m_errorText->setText(m_controller->error().value_or(ReportsOverviewController::loadFailureText()));
        m_faces->setCurrentWidget(m_errorFace);
        return;
    }
    m_faces->setCurrentWidget(m_cardsFace);
    m_refresh->setBusy(m_controller->isLoading());
    m_staleText->setText(m_controller->error().value_or(QString()));
    m_staleError->setVisible(m_controller->error().has_value());
    // The cards are made again once a load has ended, from the replies it stored.
    if (m_controller->isLoading())
        return;
    const AppTheme &theme = AppTheme::current();
    m_grid->clear();
    for (const auto &[title, rows] :
         reportsOverviewSections(m_controller->summary(), m_controller->profitLoss(), m_controller->gstReport(),
                                 m_controller->gstr3bReport()))
        m_grid->addCard(new ReportSection(theme, title, rows));
}

#include "moc_reports_overview_screen.cpp"
