// The window beside remote control on one line: a box the window shows
// holds neither the line nor a remote client's answer.
#include "FakeSerialPort.h"
#include "Form31.h"
#include "LineTarget.h"
#include "TestSuite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class WindowAndRemoteTest : public QObject
{
    Q_OBJECT

private slots:
    void aBoxOpenOnAStalledLineHoldsNeitherTheLineNorARemoteClient()
    {
        auto* fake = new FakeSerialPort;
        FakeSerialPort& port = *fake;
        SynthesizerLine line{std::unique_ptr<SerialPort>(fake)};
        LineTarget remote(line.pacer());
        Form31 form(line);       // with its own modal boxes
        port.holdsOutput = true; // the line takes nothing: a stall after a second
        QTest::mouseClick(form.findChild<QPushButton*>("Command1"), Qt::LeftButton);

        // While the stall's box is open, as a person leaves it: the line is
        // freed and a client sets a frequency.
        constexpr int kNoAnswer = 1;
        int answer = kNoAnswer;
        bool boxSeen = false;
        std::string outputWhileOpen;
        QElapsedTimer sinceBox;
        QTimer person;
        connect(&person, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                return;
            }
            if (!boxSeen) {
                boxSeen = true;
                sinceBox.start();
                port.holdsOutput = false;
                static_cast<RigctlTarget&>(remote).setFrequency(7'000'000,
                                                                [&](int error) { answer = error; });
                return;
            }
            if (answer != kNoAnswer || sinceBox.elapsed() > 3000) {
                outputWhileOpen = port.output();
                box->accept();
            }
        });
        person.start(10);
        QTRY_VERIFY_WITH_TIMEOUT(boxSeen && !QApplication::activeModalWidget(), 10000);

        QCOMPARE(answer, 0); // RPRT 0, while the box was open
        const std::string sevenMegahertz("\x07\x0C\x00\x0C\x0F\x0C\x0A\x06", 8);
        QVERIFY(outputWhileOpen.size() >= 8);
        QCOMPARE(outputWhileOpen.substr(outputWhileOpen.size() - 8), sevenMegahertz);
    }
};

ORLEND_TEST_MAIN(WindowAndRemoteTest)
#include "tst_windowandremote.moc"
