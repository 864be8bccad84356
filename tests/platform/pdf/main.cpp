#include "code128_test.h"
#include "pdf_engine_test.h"

#include "support/test_main.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

// QTest's options that take a value in the next argument.
bool takesValue(const QString &option)
{
    static const QStringList options{"-o", "-maxwarnings", "-eventdelay", "-keydelay", "-mousedelay", "-repeat",
                                     "-seed", "-perfcounter", "-minimumvalue", "-minimumtotal", "-iterations", "-median"};
    return options.contains(option);
}

// The file of an -o value ("name.xml,junitxml" or "name.xml") with the class's name added, so
// that the second class run here does not overwrite the first one's results.
QString outputFor(const QString &value, const QString &className)
{
    const qsizetype comma = value.lastIndexOf(QLatin1Char(','));
    QString file = comma < 0 ? value : value.left(comma);
    if (file != QLatin1String("-")) {
        const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
        qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        if (dot <= slash + 1)
            dot = file.size();
        file.insert(dot, QLatin1Char('-') + className);
    }
    return comma < 0 ? file : file + value.mid(comma);
}

// The command line for one test class, or nothing when it names test functions and none of
// them is the class's (QTest would fail on a function it does not know).
std::optional<QStringList> argumentsFor(const QStringList &arguments, const QObject &test)
{
    const QMetaObject &meta = *test.metaObject();
    QStringList result{arguments.front()};
    bool namesFunctions = false;
    bool ownFunction = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument.startsWith(QLatin1Char('-'))) {
            result << argument;
            if (takesValue(argument) && i + 1 < arguments.size()) {
                const QString &value = arguments[++i];
                result << (argument == QLatin1String("-o") ? outputFor(value, QString::fromLatin1(meta.className())) : value);
            }
            continue;
        }
        namesFunctions = true;
        const QString function = argument.section(QLatin1Char(':'), 0, 0);
        if (meta.indexOfMethod(QStringLiteral("%1()").arg(function).toLatin1().constData()) >= 0) {
            result << argument;
            ownFunction = true;
        }
    }
    if (namesFunctions && !ownFunction)
        return std::nullopt;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    TestMain::prepareProcess();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    PdfEngineTest engine;
    Code128Test code128;
    int failures = 0;
    for (QObject *test : {static_cast<QObject *>(&engine), static_cast<QObject *>(&code128)}) {
        if (const std::optional<QStringList> own = argumentsFor(arguments, *test))
            failures += TestMain::run(*test, *own);
    }
    // An exit status wraps at 256; QTest itself caps its count at 127.
    return std::min(failures, 127);
}
