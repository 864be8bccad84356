#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <initializer_list>
#include <tuple>

// The entry point of every test executable. Before the application starts it fixes the process's time
// zone (neither UTC nor IST, so code that reads the machine's local time where it means IST fails) and
// turns on QStandardPaths' test mode; while the tests run, any Qt warning a test did not expect
// through QTest::ignoreMessage fails the test function that caused it.
//
//   TESSALY_TEST_MAIN(LoginScreenTest)          widgets on the offscreen platform
//   TESSALY_TEST_GUILESS_MAIN(JsonTest)         no GUI
//   TESSALY_TEST_MAIN_CLASSES(ATest, BTest)     several classes in one executable (one link for an area)
//   TESSALY_TEST_GUILESS_MAIN_CLASSES(ATest, BTest)
namespace TestMain {

inline constexpr const char *timeZone = "America/Los_Angeles";

void prepareProcess();
int run(QObject &test, int argc, char **argv);
// The same with the command line as a list, for a main that runs several test classes.
int run(QObject &test, const QStringList &arguments);
// Runs each class in turn; test function names on the command line go to the class that has them.
int runAll(std::initializer_list<QObject *> tests, int argc, char **argv);

template <typename... TestClasses>
int runClasses(int argc, char **argv)
{
    std::tuple<TestClasses...> tests;
    return std::apply([&](auto &...test) { return runAll({static_cast<QObject *>(&test)...}, argc, argv); }, tests);
}

} // namespace TestMain

#define TESSALY_TEST_MAIN(TestClass)                                                                  \
    int main(int argc, char **argv)                                                                   \
    {                                                                                                 \
        TestMain::prepareProcess();                                                                   \
        QApplication app(argc, argv);                                                                 \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                      \
        TestClass test;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                    \
        return TestMain::run(test, argc, argv);                                                       \
    }

#define TESSALY_TEST_GUILESS_MAIN(TestClass)                                                          \
    int main(int argc, char **argv)                                                                   \
    {                                                                                                 \
        TestMain::prepareProcess();                                                                   \
        QCoreApplication app(argc, argv);                                                             \
        TestClass test;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                    \
        return TestMain::run(test, argc, argv);                                                       \
    }

#define TESSALY_TEST_MAIN_CLASSES(...)                                                                \
    int main(int argc, char **argv)                                                                   \
    {                                                                                                 \
        TestMain::prepareProcess();                                                                   \
        QApplication app(argc, argv);                                                                 \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                      \
        return TestMain::runClasses<__VA_ARGS__>(argc, argv);                                         \
    }

#define TESSALY_TEST_GUILESS_MAIN_CLASSES(...)                                                        \
    int main(int argc, char **argv)                                                                   \
    {                                                                                                 \
        TestMain::prepareProcess();                                                                   \
        QCoreApplication app(argc, argv);                                                             \
        return TestMain::runClasses<__VA_ARGS__>(argc, argv);                                         \
    }
