#include "features/settings/settings_placeholders.h"

#include "features/settings/section_card.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/label_factory.h"

#include <QLabel>

namespace {

QWidget *placeholderCard(const AppTheme &theme, const QString &title, const QString &line, const QString &name)
{
    QLabel *text = createLabel(line, theme, {.role = AppTheme::BodySmall, .color = TextColor::Muted}, nullptr);
    auto *card = new SectionCard(theme, title, text);
    card->setObjectName(name);
    return card;
}

} // namespace

QWidget *makeDataBackupSection(const AppTheme &theme)
{
    return placeholderCard(theme, QStringLiteral("Data backup"),
                           QStringLiteral("Backing up and restoring this shop's data will be kept here."),
                           QStringLiteral("dataBackupSection"));
}
