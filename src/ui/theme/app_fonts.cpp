#include "ui/theme/app_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

bool addAll()
{
    static const QStringList kFiles = {
        QStringLiteral(":/fonts/Inter-Regular.otf"),
        QStringLiteral(":/fonts/Inter-Medium.otf"),
        QStringLiteral(":/fonts/Inter-SemiBold.otf"),
        QStringLiteral(":/fonts/Inter-Bold.otf"),
        QStringLiteral(":/fonts/Inter-ExtraBold.otf"),
        QStringLiteral(":/fonts/InterTabular-Regular.otf"),
        QStringLiteral(":/fonts/InterTabular-Medium.otf"),
        QStringLiteral(":/fonts/InterTabular-SemiBold.otf"),
        QStringLiteral(":/fonts/InterTabular-Bold.otf"),
        QStringLiteral(":/fonts/InterTabular-ExtraBold.otf"),
        QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"),
        QStringLiteral(":/fonts/MaterialIconsOutlined-Regular.otf"),
        QStringLiteral(":/fonts/MaterialIconsRound-Regular.otf"),
    };
    bool ok = true;
    for (const QString &file : kFiles) {
        if (QFontDatabase::addApplicationFont(file) < 0)
            ok = false;
    }
    return ok;
}

} // namespace

bool AppFonts::registerAll()
{
    static const bool ok = addAll();
    return ok;
}

QString AppFonts::family()
{
    return QStringLiteral("Inter");
}

QString AppFonts::tabularFamily()
{
    return QStringLiteral("Inter Tabular");
}
