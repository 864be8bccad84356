#pragma once

#include "core/products/product_models.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class ProductController;
class QWidget;
class StoreSession;

// Adds a product (neither given), duplicates one or edits one. Saving goes through the controller,
// which reloads the list; completes when the dialog closes. No defaulted arguments: GCC 12 destroys
// a defaulted argument twice inside a co_await expression.
QCoro::Task<> showProductDialog(const QWidget *context, const StoreSession &session, ProductController *controller,
                                std::optional<Product> editing, std::optional<Product> duplicateFrom);
