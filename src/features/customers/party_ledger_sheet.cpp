#include "features/customers/party_ledger_sheet.h"

#include "core/common/label_factory.h"
#include "features/placeholder/section_stand_in.h"
#include "platform/ui/navigator.h"

#include <QLabel>
#include <QVBoxLayout>

QCoro::Task<> showPartyLedgerSheet(const QWidget *context, Customer customer)
{
    const AppTheme &theme = AppTheme::current();
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("partyLedgerSheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    QLabel *title = createLabel(customer.name + QStringLiteral(" — Party Ledger"), theme,
                                {.role = AppTheme::TitleLarge}, sheet);
    title->setObjectName(QStringLiteral("partyLedgerTitle"));
    column->addWidget(title);
    column->addWidget(new SectionStandIn(
        QStringLiteral("The statement of %1 will be shown here.").arg(customer.name), sheet));
    column->addStretch(1);

    BottomSheetOptions options;
    options.initialFraction = 0.85;
    options.maxFraction = 0.95;
    co_await showAppBottomSheet(context, sheet, options);
}
