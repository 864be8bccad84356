#include "features/shared/party_result_row.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QWidget *partyResultRow(const AppTheme &theme, const Party &party, bool withChevron)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 6, 12, 6);
    line->setSpacing(8);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(createLabel(party.name, theme, {.role = AppTheme::BodyMedium, .wordWrap = false}, row));
    const QString phone = party.phone.value_or(QString());
    if (!phone.isEmpty())
        column->addWidget(createLabel(phone, theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted,
                                                     .wordWrap = false},
                                      row));
    line->addLayout(column, 1);
    if (withChevron) {
        auto *chevron = new QLabel(row);
        chevron->setPixmap(AppIcons::pixmap(QStringLiteral("chevron_right"), 20, theme.colors().mutedText,
                                            AppIcons::Style::Filled, row->devicePixelRatioF()));
        line->addWidget(chevron, 0, Qt::AlignVCenter);
    }
    row->setAccessibleName(phone.isEmpty() ? party.name : party.name + QStringLiteral(", ") + phone);
    return row;
}
