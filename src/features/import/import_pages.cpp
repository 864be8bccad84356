#include "features/import/import_pages.h"

#include "features/import/import_wizard_sheet.h"

#include <utility>

ImportOpener importOpenerOrWizard(ImportOpener opener, const StoreSession &session)
{
    if (opener)
        return opener;
    const StoreSession *store = &session;
    return [store](const QWidget *context, QString entity, QString label) {
        return showImportWizardSheet(context, *store, std::move(entity), std::move(label));
    };
}
