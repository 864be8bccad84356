#include "features/products/product_form_dialog.h"

#include "core/api/resilient_client_io.h"
#include "core/auth/auth_controller.h"
#include "ui/shell/auth_scope.h"
#include "core/barcodes/barcode_repository.h"
#include "core/organization/organization_controller.h"
#include "ui/shell/organization_scope.h"
#include "ui/theme/app_theme.h"
#include "features/products/product_form.h"
#include "platform/ui/navigator.h"

#include "build_settings.h"

#include <QPointer>

QCoro::Task<> showProductDialog(const QWidget *context, ProductController *controller,
                                std::optional<Product> editing, std::optional<Product> duplicateFrom)
{
    const QString baseUrl = BuildSettings::apiBaseUrl();
    co_await showProductDialogOn(context, controller, std::move(editing), std::move(duplicateFrom), baseUrl);
}

QCoro::Task<> showProductDialogOn(const QWidget *context, ProductController *controller,
                                  std::optional<Product> editing, std::optional<Product> duplicateFrom,
                                  QString baseUrl)
{
    QPointer<const QWidget> guard(context);
    AuthController &auth = AuthScope::of(context);
    const LocalDefaultsStore defaults(OrganizationScope::of(context).preferences());

    ProductFormStart start;
    if (!editing)
        start.mode = barcodeModeFromWire(defaults.getString(auth, QStringLiteral("products.barcodeMode")));
    const BarcodeRepository repository(ApiClient(createResilientClient(), baseUrl));
    try {
        const auto listFree = [repository](QString token) { return repository.list(token, true); };
        start.freeBarcodes = co_await auth.authorizedRequest(listFree);
    } catch (...) {
        start.freeBarcodesFailed = true;
    }
    if (!guard)
        co_return;
    auto *form = new ProductForm(*controller, auth, defaults, std::move(editing), std::move(duplicateFrom),
                                 std::move(start), AppTheme::current());
    co_await showAppDialog(guard.data(), form);
}
