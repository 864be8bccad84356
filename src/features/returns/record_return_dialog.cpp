#include "features/returns/record_return_dialog.h"

#include "core/common/label_factory.h"
#include "features/placeholder/section_stand_in.h"
#include "platform/ui/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QCoro::Task<> showRecordReturnDialog(const QWidget *context, QList<Account>, AuthController &, Bill bill, QString title,
                                     std::function<void()>)
{
    const AppTheme &theme = AppTheme::current();
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("recordReturnDialog"));
    dialog->setFixedWidth(380);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QLabel *heading = createLabel(title, theme, {.role = AppTheme::TitleLarge}, dialog);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(heading);
    column->addWidget(new SectionStandIn(
        QStringLiteral("The return form for %1 will be here.").arg(bill.invoiceNumber), dialog));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *close = new QPushButton(QStringLiteral("Close"), dialog);
    close->setObjectName(QStringLiteral("closeButton"));
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { Navigator::popRoute(dialog); });
    buttons->addWidget(close);
    column->addLayout(buttons);
    const DialogOptions options;
    co_await showAppDialog(context, dialog, options);
}
