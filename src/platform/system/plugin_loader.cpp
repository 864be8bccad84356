#include "platform/system/plugin_loader.h"

#include "build_settings.h"

#include <QCoreApplication>
#include <QHash>
#include <QPluginLoader>
#include <QStringList>

QObject *PluginLoader::instance(const QString &name)
{
    // Only the UI thread loads plug-ins; their objects live as long as the process.
    static QHash<QString, QObject *> loaded;
    if (const auto known = loaded.constFind(name); known != loaded.cend())
        return known.value();
    QObject *object = nullptr;
    const QStringList folders{QCoreApplication::applicationDirPath(), BuildSettings::pluginBuildFolder()};
    for (const QString &folder : folders) {
        QPluginLoader loader(folder + QLatin1Char('/') + name);
        object = loader.instance();
        if (object)
            break;
    }
    loaded.insert(name, object);
    return object;
}
