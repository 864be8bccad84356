#include "support/test_main.h"

#include "support/unexpected_warnings.h"

#include <QStandardPaths>
#include <QThread>

#include <ctime>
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

} // namespace TestMain
