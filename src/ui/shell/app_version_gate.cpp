#include "ui/shell/app_version_gate.h"

#include "ui/layout/loading_screen.h"

#include <QPointer>
#include <QStackedLayout>

AppVersionGate::AppVersionGate(QWidget *child, UpdateScreenFactory updateScreen, const AppTheme &theme,
                               AppVersionRepository repository, QWidget *parent)
    : QWidget(parent)
    , m_repository(std::move(repository))
    , m_updateScreen(std::move(updateScreen))
    , m_theme(theme)
    , m_stack(new QStackedLayout(this))
    , m_child(child)
{
    m_stack->addWidget(new LoadingScreen(m_theme, this));
    m_stack->addWidget(m_child);
    m_stack->setCurrentIndex(0);
    check();
}

QWidget *AppVersionGate::currentWidget() const
{
    return m_stack->currentWidget();
}

QCoro::Task<> AppVersionGate::check()
{
    QPointer<AppVersionGate> guard(this);
    const QString platform = QStringLiteral("DESKTOP");
    std::optional<AppVersionStatus> status;
    try {
        status = co_await m_repository.checkStatus(platform);
    } catch (...) {
        // The gate fails open: a check that could not be made lets the user in, silently.
    }
    if (!guard)
        co_return;

    m_loading = false;
    m_blocked = status && status->isBlocked;
    if (m_blocked) {
        QWidget *screen = m_updateScreen(status->latestVersion);
        m_stack->addWidget(screen);
        m_stack->setCurrentWidget(screen);
    } else {
        m_stack->setCurrentWidget(m_child);
    }
}

#include "moc_app_version_gate.cpp"
