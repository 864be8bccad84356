#include "platform/printing/printing_plugin.h"

#include "platform/system/plugin_loader.h"

PrintingPlugin *PrintingPlugin::load()
{
    return PluginLoader::load<PrintingPlugin>(QStringLiteral("tessaly_printing"));
}
