// Runs in a private mount namespace whose lock directory is a full tmpfs
// (see CMakeLists.txt): the port must say so, not blame another program.
#include "PseudoTerminal.h"
#include "SetOutcomeText.h"
#include "SystemSerialPort.h"
#include "TestSuite.h"

#include <QTest>

#include <cstdlib>

class FullLockDirectoryTest : public QObject
{
    Q_OBJECT

private slots:
    void fullLockDirectoryIsNamedAsSuch()
    {
        if (!std::getenv("ORLEND_LOCK_DIRECTORY_IS_FULL")) {
            QSKIP("needs the full lock directory its CTest command sets up");
        }
        PseudoTerminal pty;
        SystemSerialPort port([&pty](std::int16_t) { return pty.slavePath(); });
        const auto failure = port.setPortOpen(true);
        QVERIFY(failure);
        QCOMPARE(failure->kind, PortFailure::Kind::LockFailed);
        QVERIFY2(failure->reason.find("No space left") != std::string::npos,
                 failure->reason.c_str());
        const QString text = QString::fromStdString(SetOutcomeText::portNotOpened(*failure));
        QVERIFY2(text.contains("ロックファイル") && !text.contains("使用中"), qPrintable(text));
        QVERIFY(!port.PortOpen());
    }
};

ORLEND_TEST_GUILESS_MAIN(FullLockDirectoryTest)
#include "tst_fulllockdirectory.moc"
