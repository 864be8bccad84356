#include "ui/theme/app_fonts.h"

#include <QFontDatabase>
#include <QResource>
#include <QStringList>

namespace {

// The font database keeps each face's bytes for as long as the process runs: an uncompressed
// resource lends them where it lies in the binary instead of a heap copy.
bool addFace(const QString &file)
{
    const QResource resource(file);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                   reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())))
               >= 0;
    return QFontDatabase::addApplicationFont(file) >= 0;
}

bool addFaces(const QStringList &files)
{
    bool ok = true;
    for (const QString &file : files) {
        if (!addFace(file))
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
    const bool signIn = registerSignInFaces();
    static const bool ok = addFaces({
        QStringLiteral(":/fonts/Inter-Medium.otf"),
        QStringLiteral(":/fonts/Inter-ExtraBold.otf"),
        QStringLiteral(":/fonts/InterTabular-SemiBold.otf"),
        QStringLiteral(":/fonts/InterTabular-ExtraBold.otf"),
    });
    return signIn && ok;
}

bool AppFonts::registerSignInFaces()
{
    static const bool ok = addFaces({
        QStringLiteral(":/fonts/Inter-Regular.otf"),
        QStringLiteral(":/fonts/Inter-SemiBold.otf"),
        QStringLiteral(":/fonts/Inter-Bold.otf"),
        QStringLiteral(":/fonts/InterTabular-Regular.otf"),
        QStringLiteral(":/fonts/InterTabular-Medium.otf"),
        QStringLiteral(":/fonts/InterTabular-Bold.otf"),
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
