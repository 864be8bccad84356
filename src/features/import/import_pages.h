#pragma once

#include "core/import/import_models.h"

#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

class QWidget;
class StoreSession;

// Opens the bulk import for an entity key ("products") and its label ("Products") over a
// screen, completing with the back-end's report once an import ran. Screens take one so
// tests can stand in for the wizard.
using ImportOpener =
    std::function<QCoro::Task<std::optional<ImportResult>>(const QWidget *context, QString entity, QString label)>;

// The given opener, or the import wizard sheet of the session when none is given.
ImportOpener importOpenerOrWizard(ImportOpener opener, const StoreSession &session);
