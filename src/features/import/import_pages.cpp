#include "features/import/import_pages.h"

#include "features/import/import_wizard_sheet.h"

#include <utility>

ImportOpener importOpenerOrWizard(ImportOpener opener)
{
    if (opener)
        return opener;
    QCoro::Task<std::optional<ImportResult>> (*wizard)(const QWidget *, QString, QString) = showImportWizardSheet;
    return wizard;
}
