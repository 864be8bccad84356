#include "features/import/import_wizard_sheet.h"

#include "features/placeholder/section_stand_in.h"
#include "platform/ui/navigator.h"

QCoro::Task<std::optional<ImportResult>> showImportWizardSheet(const QWidget *context, QString entityKey,
                                                              QString label)
{
    Q_UNUSED(entityKey)
    Q_UNUSED(label)
    auto *standIn = new SectionStandIn(QStringLiteral("The import wizard will be here."));
    const BottomSheetOptions options;
    co_await showAppBottomSheet(context, standIn, options);
    co_return std::nullopt;
}
