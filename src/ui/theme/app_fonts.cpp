#include "ui/theme/app_fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

bool addFaces(const QStringList &files)
{
    bool ok = true;
    for (const QString &file : files) {
        if (QFontDatabase::addApplicationFont(file) < 0)
            ok = false;
    }
    return ok;
}

} // namespace

bool AppFonts::registerAll()
{
    const bool text = registerTextFaces();
    const bool icons = registerIconFaces();
    return text && icons;
}

bool AppFonts::registerTextFaces()
{
    static const bool ok = addFaces({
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
    });
    return ok;
}

bool AppFonts::registerIconFaces()
{
    static const bool ok = addFaces({
        QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"),
        QStringLiteral(":/fonts/MaterialIconsOutlined-Regular.otf"),
        QStringLiteral(":/fonts/MaterialIconsRound-Regular.otf"),
    });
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
