/*
 * Gathers what the product form needs before it can open, then shows it. The remembered barcode
 * mode is read first, then the store's barcodes are requested, and only then is the form built. A
 * failed request is carried into the form as a flag, so the form still opens.
 */
#include "features/products/product_form_dialog.h"

#include "core/auth/auth_controller.h"
#include "core/barcodes/barcode_repository.h"
#include "core/session/store_session.h"
#include "core/tax/tax_repository.h"
#include "ui/theme/app_theme.h"
#include "features/products/product_form.h"
#include "platform/ui/navigator.h"

#include <QPointer>

QCoro::Task<> showProductDialog(const QWidget *context, const StoreSession &session, ProductController *controller,
                                std::optional<Product> editing, std::optional<Product> duplicateFrom)
{
    // The caller must keep session and controller alive as long as context, since context alone is
    // checked after the wait.
    QPointer<const QWidget> guard(context);
    AuthController &auth = session.auth();
    const LocalDefaultsStore defaults(session.preferences());

    ProductFormStart start;
    if (!editing)
        start.mode = barcodeModeFromWire(defaults.getString(auth, QStringLiteral("products.barcodeMode")));
    const BarcodeRepository repository = session.repository<BarcodeRepository>();
    try {
        const auto listFree = [repository](QString token) { return repository.list(token, true); };
        start.freeBarcodes = co_await auth.authorizedRequest(listFree);
    } catch (...) {
        start.freeBarcodesFailed = true;
    }
    // The screen may have closed during the request, leaving no widget to open over.
    if (!guard)
        co_return;
    auto *form = new ProductForm(*controller, auth, session.repository<TaxRepository>(), defaults, std::move(editing), std::move(duplicateFrom),
                                 std::move(start), AppTheme::current());
    co_await showAppDialog(guard.data(), form);
}
