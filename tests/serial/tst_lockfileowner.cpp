/*
 * Tests how the content of a lock file is turned into its owner: a process, a number that names
 * none, or nothing readable. Rows pair raw content with the expected LockFileOwner; the last test
 * covers the file names derived from device paths.
 */
#include "LockFileOwner.h"
#include "TestSuite.h"

#include <QTest>

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(LockFileOwner)

namespace {

using Kind = LockFileOwner::Kind;

LockFileOwner process(long pid, std::optional<ProcessStart> started = std::nullopt)
{
    return {Kind::Process, pid, std::move(started)};
}

constexpr char kBoot[] = "4f0b3c86-9a3e-4d0c-8e55-0c1b2d3e4f50";

// The four bytes of the number in the machine's own order, as a program that writes an int
// unformatted leaves them. The explicit length keeps the zero bytes.
std::string binary(std::int32_t pid)
{
    return std::string(reinterpret_cast<const char*>(&pid), 4);
}

} // namespace

class LockFileOwnerTest : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryFormProgramsWrite_data()
    {
        QTest::addColumn<std::string>("content");
        QTest::addColumn<LockFileOwner>("owner");

        const auto row = [](const char* name, std::string content, LockFileOwner owner) {
            QTest::newRow(name) << content << owner;
        };
        // Unreadable is content without a number to go by; NoProcess is a number that can belong
        // to no process, such as 0 or -1.
        const LockFileOwner unreadable{Kind::Unreadable, 0, std::nullopt};
        const LockFileOwner noProcess{Kind::NoProcess, 0, std::nullopt};
        row("HDB, ten columns", "      1234\n", process(1234));
        row("minicom, name and user after", "      1234 minicom alice\n", process(1234));
        row("Qt, pid app host", "1234\norlend\nbench\n", process(1234));
        row("orlend's, with its start",
            "1234\norlend\nbench\norlend-start 98765 " + std::string(kBoot) + "\n",
            process(1234, ProcessStart{98765, kBoot}));
        row("a start that is no number", "1234\norlend\nbench\norlend-start x1 boot\n",
            process(1234));
        row("a start without its boot", "1234\norlend\nbench\norlend-start 98765\n", process(1234));
        row("bare number", "1234", process(1234));
        row("old binary form", binary(4321), process(4321));
        // "%d\n", as many programs write it: text, never the binary form,
        // also where it is four bytes long.
        const char* const digits[] = {"7", "35", "350", "3501", "35012", "350123", "3501234"};
        // 350 with its newline is four bytes, the size of the binary form, so length alone cannot
        // tell the two apart.
        for (const char* number : digits) {
            QTest::addRow("\"%%d\\n\" of %zu digits", std::strlen(number))
                << std::string(number) + "\n"
                << process(std::atol(number));
        }
        row("highest process id", "2147483647\n", process(2147483647));
        // One past the largest 32-bit int; it must not wrap round to another number.
        row("beyond INT_MAX", "2147483648\n", noProcess);
        row("far beyond", "99999999999999999999999\n", noProcess);
        row("zero", "         0\n", noProcess);
        row("negative", "     -1234\n", noProcess);
        row("minus one", "-1\n", noProcess);
        row("binary zero", binary(0), noProcess);
        row("binary negative", binary(-1), noProcess);
        row("empty", "", unreadable);
        row("blanks", "     \n", unreadable);
        row("text", "locked by bob\n", unreadable);
        row("number glued to text", "1234abc\n", unreadable);
        // Five zero bytes are one too many for the binary form; four of them, as in binary(0), are
        // read as the number 0.
        row("not text, not four bytes", std::string("\0\0\0\0\0", 5), unreadable);
    }

    void readsEveryFormProgramsWrite()
    {
        QFETCH(std::string, content);
        QFETCH(LockFileOwner, owner);
        const LockFileOwner read = lockFileOwner(content);
        QCOMPARE(int(read.kind), int(owner.kind));
        QCOMPARE(read.pid, owner.pid);
    }

    void lockFilesAreNamedAfterTheDevice()
    {
        QCOMPARE(lockFileName("/dev/ttyUSB0"), std::string("LCK..ttyUSB0"));
        // The slash left after /dev/ is dropped becomes an underscore, since a file name cannot
        // hold one.
        QCOMPARE(lockFileName("/dev/pts/3"), std::string("LCK..pts_3"));
    }
};

ORLEND_TEST_GUILESS_MAIN(LockFileOwnerTest)
#include "tst_lockfileowner.moc"
