// A port the user may not open. Run without the capabilities that let root
// open anything (CTest starts it under setpriv when run as root).
#include "Form31.h"
#include "PseudoTerminal.h"
#include "RecordingMessageBoxes.h"
#include "SystemSerialPort.h"
#include "TestSuite.h"

#include <QPushButton>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class PortPermissionTest : public QObject
{
    Q_OBJECT

private slots:
    void deniedPortIsExplainedWithTheDialoutHintAndNothingIsSent()
    {
        PseudoTerminal pty;
        // Mode 0 removes read and write permission even from the owner of the slave device, so
        // opening it fails for a process without overriding capabilities.
        QCOMPARE(::chmod(pty.slavePath().c_str(), 0), 0);
        // A process holding CAP_DAC_OVERRIDE passes access() despite mode 0, so the run stops here
        // rather than failing later on a missing box.
        QVERIFY2(::access(pty.slavePath().c_str(), R_OK | W_OK) != 0,
                 "this test must run without CAP_DAC_OVERRIDE");

        RecordingMessageBoxes boxes;
        SynthesizerLine line(
            std::make_unique<SystemSerialPort>([&](std::int16_t) { return pty.slavePath(); }));
        Form31 form(line, &boxes);
        form.findChild<QPushButton*>(QStringLiteral("Command1"))->click();

        // QCOMPARE leaves the function on a mismatch, so shown[0] below is read only when exactly
        // one box was recorded.
        QCOMPARE(boxes.shown.size(), 1u);
        const std::string& text = boxes.shown[0].text;
        QVERIFY2(
            text.starts_with("シリアルポート " + pty.slavePath() + " を開く権限がありません。"),
            text.c_str());
        QVERIFY(text.find("dialout") != std::string::npos);
        QVERIFY(text.find("Permission denied") != std::string::npos);
        // An empty read at the master end shows that the click sent no bytes.
        QCOMPARE(pty.readFromMaster(1, 100), std::string());
    }
};

ORLEND_TEST_MAIN(PortPermissionTest)
#include "tst_portpermission.moc"
