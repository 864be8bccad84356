#pragma once

#include <QObject>
#include <QString>

// Plug-ins that hold what only later screens need, so that start-up does not load their
// libraries. Each is loaded on first use and stays loaded.
class PluginLoader {
public:
    // The plug-in named name (file name without prefix or suffix) as Interface; nullptr when it
    // cannot be found or loaded. Looked for beside the executable, then in the build tree.
    template <typename Interface>
    static Interface *load(const QString &name)
    {
        return qobject_cast<Interface *>(instance(name));
    }

private:
    static QObject *instance(const QString &name);
};
