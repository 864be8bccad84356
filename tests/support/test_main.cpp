#include "support/test_main.h"

#include "support/unexpected_warnings.h"

#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <ctime>
#include <optional>
#include <vector>

namespace {

QtMessageHandler testLibHandler = nullptr;

// QTest::failOnWarning holds only for the current test function (or data row): QtTest clears it after
// each one. Adding the pattern just before QtTest's own handler sees a message covers every function,
// init() and initTestCase() included, and QTest::ignoreMessage still takes precedence. Warnings from
// other threads are passed on unchecked: QtTest's lists are not guarded against them.
void failOnUnexpected(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && QThread::currentThread() == QCoreApplication::instance()->thread())
        QTest::failOnWarning(unexpectedWarningPattern());
    testLibHandler(type, context, message);
}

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

namespace TestMain {

void prepareProcess()
{
    qputenv("TZ", timeZone);
    tzset();
    QStandardPaths::setTestModeEnabled(true);
}

int run(QObject &test, int argc, char **argv)
{
    QTest::qInit(&test, argc, argv);
    testLibHandler = qInstallMessageHandler(failOnUnexpected);
    const int status = QTest::qRun();
    qInstallMessageHandler(testLibHandler);
    QTest::qCleanup();
    return status;
}

int run(QObject &test, const QStringList &arguments)
{
    std::vector<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : bytes)
        argv.push_back(argument.data());
    return run(test, int(argv.size()), argv.data());
}

int runAll(std::initializer_list<QObject *> tests, int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int failures = 0;
    for (QObject *test : tests) {
        if (const std::optional<QStringList> own = argumentsFor(arguments, *test))
            failures += run(*test, *own);
    }
    // An exit status wraps at 256; QTest itself caps its count at 127.
    return std::min(failures, 127);
}

} // namespace TestMain
