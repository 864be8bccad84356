#pragma once

#include "core/import/import_models.h"

#include <QCoro/QCoroTask>

#include <optional>

class QWidget;

// Opens the bulk import sheet over the caller's screen for one kind of record ("products" with the
// label "Products"); completes with the back-end's report when the user finishes, none otherwise.
QCoro::Task<std::optional<ImportResult>> showImportWizardSheet(const QWidget *context, QString entityKey,
                                                              QString label);
