#include "features/marketing/marketing_pages.h"

#include "core/api/api_client.h"
#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "ui/shell/auth_scope.h"
#include "core/marketing/marketing_banner_repository.h"
#include "features/marketing/marketing_banner_dialog.h"
#include "platform/ui/navigator.h"

namespace {

// Started without waiting; a failed record is of no interest to the user.
QCoro::Task<> recordImpressionQuietly(QPointer<AuthController> auth, MarketingBannerRepository repository,
                                      QString bannerId)
{
    try {
        if (!auth)
            co_return;
        auto request = [repository, bannerId](QString token) { return repository.recordImpression(token, bannerId); };
        co_await auth->authorizedRequest(std::move(request));
    } catch (...) {
    }
}

} // namespace

QCoro::Task<> maybeShowMarketingBanner(QPointer<QWidget> shell, LinkOpener &links, QString baseUrl)
{
    try {
        if (!shell)
            co_return;
        QPointer<AuthController> auth = &AuthScope::of(shell);
        const std::shared_ptr<HttpClient> http = createResilientClient();
        const MarketingBannerRepository repository(ApiClient(http, baseUrl));

        auto fetch = [repository](QString token) { return repository.getActive(token); };
        const std::optional<ActiveBanner> banner = co_await auth->authorizedRequest(std::move(fetch));
        if (!banner || !shell || !shell->isVisible() || !auth)
            co_return;

        recordImpressionQuietly(auth, repository, banner->id);
        auto *dialog = new MarketingBannerDialog(*banner, *auth, repository, links, http);
        const DialogOptions options{.barrierDismissible = true, .transparentBackground = true};
        co_await showAppDialog(shell, dialog, options);
    } catch (...) {
    }
}
