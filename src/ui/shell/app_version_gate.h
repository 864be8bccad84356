#pragma once

#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/app_version/app_version_models.h"
#include "core/app_version/app_version_repository.h"
#include "ui/theme/app_theme.h"

#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QStackedLayout;

// The first gate: asks once whether this version may still be used, showing the loading screen
// until the back-end has answered. A blocked version sees only the update screen; every other
// outcome, failures included, shows the child.
class AppVersionGate : public QWidget {
    Q_OBJECT
public:
    // Builds the screen a blocked version sees, from the latest version the back-end named.
    using UpdateScreenFactory = std::function<QWidget *(std::optional<LatestAppVersion> latest)>;

    // Takes child (the sign-in gate). The check starts at once.
    AppVersionGate(QWidget *child, UpdateScreenFactory updateScreen, const AppTheme &theme,
                   AppVersionRepository repository = AppVersionRepository(ApiClient(createResilientClient())),
                   QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isBlocked() const { return m_blocked; }
    // The loading screen, the child or the update screen.
    QWidget *currentWidget() const;

private:
    QCoro::Task<> check();

    AppVersionRepository m_repository;
    UpdateScreenFactory m_updateScreen;
    AppTheme m_theme;
    QStackedLayout *m_stack;
    QWidget *m_child;
    bool m_loading = true;
    bool m_blocked = false;
};
