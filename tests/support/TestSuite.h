// The suites of one test folder share one program: each suite's file names
// its test class with one of the macros below, in place of Qt Test's
// QTEST_MAIN, QTEST_GUILESS_MAIN or QTEST_APPLESS_MAIN, and the program runs
// the suite its first argument names (the file's name, "tst_framescanner"),
// passing the other arguments to Qt Test. One program to build and link per
// folder instead of one per suite; CTest still runs and reports each suite
// on its own, in a process of its own.
#pragma once

#include <QtTest/qtest.h>

namespace testsuite {

using SuiteMain = int (*)(int argc, char* argv[]);

// Registers a suite under the name of its file; returns true, so that a
// namespace-scope constant can call it before main.
bool add(const char* sourceFile, SuiteMain suiteMain);

} // namespace testsuite

// What Qt Test's own main does for the suite, as a function of the file's
// own (the application object chosen as Qt Test's macros choose it). Only
// the test data's folders are not set: no suite looks for test data
// (QFINDTESTDATA), and the build folder they name would otherwise be
// compiled into every suite.
#define ORLEND_TEST_SUITE_MAIN(TestObject, ...)                                                    \
    namespace {                                                                                    \
    int runSuite(int argc, char* argv[])                                                           \
    {                                                                                              \
        QTest::Internal::callInitMain<TestObject>();                                               \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    const bool registered = testsuite::add(__FILE__, runSuite);                                    \
    }

#define ORLEND_TEST_MAIN(TestObject) ORLEND_TEST_SUITE_MAIN(TestObject, QTEST_MAIN_SETUP())
#define ORLEND_TEST_GUILESS_MAIN(TestObject)                                                       \
    ORLEND_TEST_SUITE_MAIN(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define ORLEND_TEST_APPLESS_MAIN(TestObject) ORLEND_TEST_SUITE_MAIN(TestObject)
