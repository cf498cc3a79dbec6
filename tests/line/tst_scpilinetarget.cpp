// SCPI's frequencies and sweeps on the line, on a fake port with a
// long frame time: what each is told, in the English of instrument errors,
// naming the port.
#include "FakeSerialPort.h"
#include "FramePacer.h"
#include "LineTarget.h"
#include "SetFrequencyAction.h"
#include "TestSuite.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

constexpr auto kFrameTime = 50ms;

// What an outcome says: "reached", "not settable", or the fault's text.
std::string described(const ScpiLineOutcome& outcome)
{
    if (std::holds_alternative<ScpiReachedLine>(outcome)) {
        return "reached";
    }
    if (std::holds_alternative<ScpiNotSettable>(outcome)) {
        return "not settable";
    }
    return std::get<ScpiLineFault>(outcome).what;
}

struct Lab
{
    FakeSerialPort port;
    SetFrequencyAction action{port};
    FramePacer pacer{action, kFrameTime};
    LineTarget target{pacer};
    std::vector<std::string> outcomes;

    ScpiTarget::Done record()
    {
        return [this](const ScpiLineOutcome& outcome) { outcomes.push_back(described(outcome)); };
    }

    Lab() { port.setDevice("/dev/ttyUSB0"); }
};

} // namespace

class ScpiLineTargetTest : public QObject
{
    Q_OBJECT

private slots:
    void aFrequencyIsToldWhatBecameOfItsFrame_data()
    {
        QTest::addColumn<double>("hertz");
        QTest::addColumn<int>("failure"); // -1: the port opens
        QTest::addColumn<bool>("lineTakesData");
        QTest::addColumn<std::string>("outcome");
        const auto row = [](const char* name, double hertz, int failure, bool takes,
                            std::string outcome) {
            QTest::newRow(name) << hertz << failure << takes << outcome;
        };
        row("it left the port", 1000, -1, true, "reached");
        row("the line took nothing", 1000, -1, false, "/dev/ttyUSB0 took nothing for a second");
        row("beyond the setup's range", 16777216, -1, true, "not settable");
        row("the port is missing", 1000, int(PortFailure::Kind::NotFound), true,
            "/dev/ttyUSB0 is not there");
        row("another program holds the port", 1000, int(PortFailure::Kind::InUse), true,
            "/dev/ttyUSB0 is held by another program");
    }

    void aFrequencyIsToldWhatBecameOfItsFrame()
    {
        QFETCH(double, hertz);
        QFETCH(int, failure);
        QFETCH(bool, lineTakesData);
        QFETCH(std::string, outcome);
        Lab lab;
        QSignalSpy sent(&lab.target, &LineTarget::frequencySent);
        if (failure >= 0) {
            lab.port.nextOpenFailure =
                PortFailure{static_cast<PortFailure::Kind>(failure), "/dev/ttyUSB0", "reason"};
        }
        lab.port.holdsOutput = !lineTakesData;
        lab.target.setFrequency(static_cast<std::int64_t>(hertz), lab.record());
        QTRY_COMPARE_WITH_TIMEOUT(lab.outcomes.size(), std::size_t(1), 5000);
        QCOMPARE(lab.outcomes.front(), outcome);
        QCOMPARE(sent.size(), outcome == "reached" ? 1 : 0);
    }

    void aSweepIsToldWhenItEndsAndFollowedByTheWindow()
    {
        Lab lab;
        QSignalSpy sent(&lab.target, &LineTarget::frequencySent);
        lab.target.startSweep({1000, 1003, 1, 0us, 1}, lab.record());
        QVERIFY(lab.target.sweeping());
        QTRY_COMPARE_WITH_TIMEOUT(lab.outcomes, std::vector<std::string>{"reached"}, 5000);
        QVERIFY(!lab.target.sweeping());
        QCOMPARE(sent.size(), 4);

        // Stopped: told at once.
        lab.target.startSweep({1000, 2000, 1, 1s, 0}, lab.record());
        lab.target.stopSweep();
        QCOMPARE(lab.outcomes, (std::vector<std::string>{"reached", "reached"}));

        // An end the setup cannot output: refused before anything is sent.
        lab.target.startSweep({1000, 16777216, 1, 0us, 1}, lab.record());
        QCOMPARE(lab.outcomes.back(), std::string("not settable"));
        QVERIFY(!lab.target.sweeping());
    }
};

ORLEND_TEST_GUILESS_MAIN(ScpiLineTargetTest)
#include "tst_scpilinetarget.moc"
