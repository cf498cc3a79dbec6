// The main of a folder's test program: runs the suite its first argument
// names.
#include "TestSuite.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

std::map<std::string, testsuite::SuiteMain>& suites()
{
    static std::map<std::string, testsuite::SuiteMain> registered;
    return registered;
}

// "tests/frequency/tst_framescanner.cpp" -> "tst_framescanner", whichever
// separator the compiler wrote.
std::string suiteName(const char* sourceFile)
{
    std::string name(sourceFile);
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    if (const auto dot = name.rfind('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

int listSuites(const char* program)
{
    std::fprintf(stderr, "usage: %s SUITE [Qt Test options]\nsuites:\n", program);
    for (const auto& [name, suiteMain] : suites()) {
        std::fprintf(stderr, "  %s\n", name.c_str());
    }
    return 2;
}

} // namespace

bool testsuite::add(const char* sourceFile, SuiteMain suiteMain)
{
    suites().emplace(suiteName(sourceFile), suiteMain);
    return true;
}

int main(int argc, char* argv[])
{
    if (argc < 2) {
        return listSuites(argv[0]);
    }
    const auto suite = suites().find(argv[1]);
    if (suite == suites().end()) {
        std::fprintf(stderr, "%s: no suite named %s\n", argv[0], argv[1]);
        return listSuites(argv[0]);
    }
    // The suite sees the program's name followed by its own options.
    argv[1] = argv[0];
    return suite->second(argc - 1, argv + 1);
}
