#include "features/parties/ledger_stand_in_sheet.h"

#include "core/common/label_factory.h"
#include "features/placeholder/section_stand_in.h"
#include "platform/ui/navigator.h"

#include <QLabel>
#include <QVBoxLayout>

QCoro::Task<> showLedgerStandInSheet(const QWidget *context, QString name, QString title, QString partyName)
{
    const AppTheme &theme = AppTheme::current();
    auto *sheet = new QWidget;
    sheet->setObjectName(name + QStringLiteral("Sheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    QLabel *heading = createLabel(title, theme, {.role = AppTheme::TitleLarge}, sheet);
    heading->setObjectName(name + QStringLiteral("Title"));
    column->addWidget(heading);
    column->addWidget(
        new SectionStandIn(QStringLiteral("The statement of %1 will be shown here.").arg(partyName), sheet));
    column->addStretch(1);

    BottomSheetOptions options;
    options.initialFraction = 0.85;
    options.maxFraction = 0.95;
    co_await showAppBottomSheet(context, sheet, options);
}
