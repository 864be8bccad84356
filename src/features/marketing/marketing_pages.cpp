#include "features/marketing/marketing_pages.h"

#include "core/auth/auth_controller.h"
#include "core/marketing/marketing_banner_repository.h"
#include "core/session/store_session.h"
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

QCoro::Task<> maybeShowMarketingBanner(QPointer<QWidget> shell, const StoreSession &session)
{
    try {
        if (!shell)
            co_return;
        // Copies: the session is not touched after the first suspension.
        QPointer<AuthController> auth = &session.auth();
        LinkOpener &links = session.links();
        const std::shared_ptr<HttpClient> http = session.httpClient();
        const MarketingBannerRepository repository(ApiClient(http, session.baseUrl()));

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
