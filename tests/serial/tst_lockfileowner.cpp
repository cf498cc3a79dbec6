#include "LockFileOwner.h"

#include <QTest>

Q_DECLARE_METATYPE(std::string)

class LockFileOwnerTest : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryFormProgramsWrite_data()
    {
        QTest::addColumn<std::string>("content");
        QTest::addColumn<long>("pid"); // 0: no owner can be read

        const std::int32_t binaryPid = 4321;
        QTest::newRow("HDB, ten columns") << std::string("      1234\n") << 1234L;
        QTest::newRow("minicom, name and user after")
            << std::string("      1234 minicom alice\n") << 1234L;
        QTest::newRow("Qt, pid app host") << std::string("1234\norlend\nbench\n") << 1234L;
        QTest::newRow("bare number") << std::string("1234") + "\n" << 1234L;
        QTest::newRow("old binary form")
            << std::string(reinterpret_cast<const char*>(&binaryPid), 4) << 4321L;
        QTest::newRow("empty") << std::string() << 0L;
        QTest::newRow("blanks") << std::string("     \n") << 0L;
        QTest::newRow("text") << std::string("locked by bob\n") << 0L;
        QTest::newRow("number glued to text") << std::string("1234abc\n") << 0L;
        QTest::newRow("zero") << std::string("         0\n") << 0L;
        QTest::newRow("negative") << std::string("     -1234\n") << 0L;
        QTest::newRow("eleven digits") << std::string("12345678901\n") << 0L;
    }

    void readsEveryFormProgramsWrite()
    {
        QFETCH(std::string, content);
        QFETCH(long, pid);
        QCOMPARE(lockFileOwner(content).value_or(0), pid);
    }

    void lockFilesAreNamedAfterTheDevice()
    {
        QCOMPARE(lockFileName("/dev/ttyUSB0"), std::string("LCK..ttyUSB0"));
        QCOMPARE(lockFileName("/dev/pts/3"), std::string("LCK..pts_3"));
    }
};

QTEST_GUILESS_MAIN(LockFileOwnerTest)
#include "tst_lockfileowner.moc"
