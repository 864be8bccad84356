#include "features/products/product_form_dialog.h"

#include "features/placeholder/section_stand_in.h"
#include "platform/ui/navigator.h"

QCoro::Task<> showProductDialog(const QWidget *context, ProductController *controller,
                                std::optional<Product> editing, std::optional<Product> duplicateFrom)
{
    Q_UNUSED(controller)
    Q_UNUSED(editing)
    Q_UNUSED(duplicateFrom)
    auto *standIn = new SectionStandIn(QStringLiteral("The product form will be here."));
    const DialogOptions options;
    co_await showAppDialog(context, standIn, options);
}
