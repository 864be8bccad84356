#include "support/test_main.h"

#include "support/unexpected_warnings.h"
#include "ui/theme/app_fonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

struct Entry {
    TestMain::Platform platform;
    TestMain::Factory factory;
};

// Filled while the executable's static objects are built, so it must exist before the first of them.
std::map<std::string, Entry> &entries()
{
    static std::map<std::string, Entry> registered;
    return registered;
}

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

int usage(const char *program)
{
    std::fprintf(stderr, "usage: %s TEST_OBJECT [QTest options]\ntest objects:\n", program);
    for (const auto &[name, entry] : entries())
        std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}

} // namespace

namespace TestMain {

void setProcessTimeZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

bool add(const char *name, Platform platform, Factory factory)
{
    entries().insert_or_assign(name, Entry{platform, factory});
    return true;
}

} // namespace TestMain

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage(argv[0]);
    const auto found = entries().find(argv[1]);
    if (found == entries().end()) {
        std::fprintf(stderr, "no test object %s\n", argv[1]);
        return usage(argv[0]);
    }

    // The program's name, then what follows the object's name, for the application and QTest.
    std::vector<char *> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    int count = argc - 1;

    TestMain::setProcessTimeZone(TestMain::timeZone);
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QString::fromLatin1(TestMain::logRules));

    std::unique_ptr<QCoreApplication> app;
    if (found->second.platform == TestMain::Platform::Widgets) {
        app = std::make_unique<QApplication>(count, arguments.data());
        app->setAttribute(Qt::AA_Use96Dpi, true);
        // What the app has registered by the time any screen past the sign-in is built.
        AppFonts::registerTextFaces();
    } else {
        app = std::make_unique<QCoreApplication>(count, arguments.data());
    }
    const std::unique_ptr<QObject> test = found->second.factory();
    QTest::qInit(test.get(), count, arguments.data());
    testLibHandler = qInstallMessageHandler(failOnUnexpected);
    const int status = QTest::qRun();
    qInstallMessageHandler(testLibHandler);
    QTest::qCleanup();
    return status;
}
