// The whole window with the real serial port, on pseudo-terminals, under the
// faults a bench or a lab throws at it. Boxes are recorded, not shown.
#include "Form31.h"
#include "FrequencyFrame.h"
#include "PseudoTerminal.h"
#include "RecordingMessageBoxes.h"
#include "ResidentMemory.h"
#include "SystemSerialPort.h"
#include "TestSuite.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <filesystem>
#include <termios.h>
#include <unistd.h>

namespace {

// The encoder's result is dereferenced without a check, so pass a frequency that encodes, such as
// the 16777215 in the table of presses at the end. The frame becomes a string because that is what
// the pseudo-terminal's reads give to compare with.
std::string frameFor(std::int32_t frequencyHz)
{
    const FrequencyFrame frame = encodeFrame(frequencyHz)->frame;
    return std::string(frame.begin(), frame.end());
}

// Whether what reached the line is whole frames of pressed frequencies, in
// the order pressed, ending with the last press: presses faster than the
// line replace one another while they wait for it.
bool framesFollowThePresses(const std::string& received, const std::vector<std::string>& pressed)
{
    // Eight bytes make a frame and the first begins at offset 0, so one lost or extra byte makes
    // the length wrong and fails here.
    if (received.empty() || received.size() % 8 != 0 || pressed.empty()) {
        return false;
    }
    // The cursor moves forward and steps past its match, so a press can account for one frame at
    // most. With A, B, C, D pressed, A C D passes by skipping B; A D B fails, since D leaves the
    // cursor at 4 and nothing is left to match B.
    std::size_t next = 0;
    for (std::size_t at = 0; at < received.size(); at += 8) {
        const std::string frame = received.substr(at, 8);
        while (next < pressed.size() && pressed[next] != frame) {
            ++next;
        }
        if (next == pressed.size()) {
            return false;
        }
        ++next;
    }
    // The walk alone would accept A B for the presses A B C; the last press must also be the last
    // frame.
    return received.ends_with(pressed.back());
}

int openFileDescriptors()
{
    // Linux lists a process's open descriptors in this directory. The number by itself says
    // little, as the test harness holds some too; compare two counts.
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size());
}

// The program's window on whatever device `device` names at the press.
struct Program
{
    std::string device;
    RecordingMessageBoxes boxes;
    // The lambda reads `device` when the port asks for a name, so assigning the member redirects a
    // later opening. It holds `this`, so a Program must stay where it was built. The members'
    // order matters as well: the form is built last and destroyed first, while the line and the
    // boxes it was given still exist.
    SynthesizerLine line{
        std::make_unique<SystemSerialPort>([this](std::int16_t) { return device; })};
    Form31 form{line, &boxes};

    void setFields(const QString& mhz, const QString& khz, const QString& hz)
    {
        form.findChild<QLineEdit*>(QStringLiteral("txtMHz"))->setText(mhz);
        form.findChild<QLineEdit*>(QStringLiteral("txtKHz"))->setText(khz);
        form.findChild<QLineEdit*>(QStringLiteral("txtHz"))->setText(hz);
    }
    void setFrequency(std::int32_t hz)
    {
        // 1234567 becomes "1", "234", "567", and 1000007 becomes "1", "0", "7": the parts go in
        // without padding.
        setFields(QString::number(hz / 1000000), QString::number(hz / 1000 % 1000),
                  QString::number(hz % 1000));
    }
    void pressSet() { form.findChild<QPushButton*>(QStringLiteral("Command1"))->click(); }
    QString status() const { return form.findChild<QLabel*>(QStringLiteral("lblOut"))->text(); }
    // Takes what reaches the line until the last press's frame has left.
    bool readUntilIdle(PseudoTerminal& pty, std::string& received)
    {
        // qWait runs the event loop between reads, and the drain keeps the pseudo-terminal from
        // filling up. After ten seconds the loop gives up and the function returns false.
        QDeadlineTimer deadline(10000);
        while (line.pacer().busy() && !deadline.hasExpired()) {
            QTest::qWait(1);
            received += pty.drainMaster();
        }
        // Takes the bytes that arrived after the loop's last read, which the comparison of frames
        // would otherwise miss.
        received += pty.drainMaster();
        return !line.pacer().busy();
    }
};

} // namespace

class FaultCampaignTest : public QObject
{
    Q_OBJECT

private slots:
    void fiftyHangUpsInARowWithANewDeviceEachTime()
    {
        Program program;
        // Counted before the first pseudo-terminal exists and compared after the last is
        // destroyed, so a single descriptor left open in one round shows.
        const int descriptorsBefore = openFileDescriptors();
        for (int i = 0; i < 50; ++i) {
            PseudoTerminal pty;
            program.device = pty.slavePath();
            // A different frequency in each round, so that a frame left from the round before
            // cannot pass for this one.
            const std::int32_t frequencyHz = 1000000 + i;
            program.setFrequency(frequencyHz);
            program.pressSet();
            QCOMPARE(pty.readFromMaster(8), frameFor(frequencyHz));

            // Closing the master is the hang-up. The box comes through the event loop, hence the
            // wait, and the exact count of i + 1 allows one box per hang-up.
            pty.closeMaster();
            QTRY_COMPARE(program.boxes.shown.size(), static_cast<std::size_t>(i + 1));
            QVERIFY(program.boxes.shown.back().text.starts_with("その他の通信エラー"));
            QCOMPARE(program.boxes.shown.back().title, std::string("Orlend"));
            QVERIFY(!std::filesystem::exists(pty.lockFilePath()));
        }
        // Time for a late second box to turn up before the final count.
        QTest::qWait(100);
        QCOMPARE(program.boxes.shown.size(), 50u);
        QCOMPARE(openFileDescriptors(), descriptorsBefore);
    }

    void missingDeviceIsNamedAndNothingIsSent()
    {
        Program program;
        program.device = "/dev/orlend-no-such-port";
        program.pressSet();
        QCOMPARE(program.boxes.shown.size(), 1u);
        const std::string& text = program.boxes.shown[0].text;
        QVERIFY2(text.starts_with("シリアルポート /dev/orlend-no-such-port が見つかりません。"),
                 text.c_str());
        QCOMPARE(program.boxes.shown[0].title, std::string("DDS周波数設定エラー"));

        // The next press tries again, and works once the device is there.
        PseudoTerminal pty;
        // The same window is used again, so the earlier failure must leave nothing behind that
        // blocks an opening. The fields still hold their zeros, hence the frame for 0 Hz.
        program.device = pty.slavePath();
        program.pressSet();
        QCOMPARE(pty.readFromMaster(8), frameFor(0));
    }

    void portHeldByAnotherInstanceIsRefusedAndTheOtherGoesOn()
    {
        // Both windows live in one process, so the refusal has to work between two port objects
        // and not just between processes.
        PseudoTerminal pty;
        Program first;
        Program second;
        first.device = second.device = pty.slavePath();
        first.pressSet();
        QCOMPARE(pty.readFromMaster(8), frameFor(0));

        second.setFrequency(1234567);
        second.pressSet();
        QCOMPARE(second.boxes.shown.size(), 1u);
        QVERIFY2(second.boxes.shown[0].text.find("ほかのプログラムが使用中です") !=
                     std::string::npos,
                 second.boxes.shown[0].text.c_str());
        // Listens for 100 ms for even one byte: the refused press must not reach the line that the
        // first window holds.
        QCOMPARE(pty.readFromMaster(1, 100), std::string());

        first.setFrequency(10000000);
        first.pressSet();
        QCOMPARE(pty.readFromMaster(8), frameFor(10000000));
        QVERIFY(first.boxes.shown.empty());
    }

    void aLineThatTakesNothingEmptiesTheStatusAndSaysSoOncePerStall()
    {
        PseudoTerminal pty;
        Program program;
        program.device = pty.slavePath();
        // Output suspended, as a device in XOFF or with CTS low holds it.
        const int slave = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
        // A second descriptor on the same terminal. tcflow suspends the terminal's output and not
        // that of one descriptor, so the program's own writes stall too.
        QVERIFY(slave >= 0);
        QCOMPARE(::tcflow(slave, TCOOFF), 0);
        program.setFrequency(2'000'000);
        program.pressSet();
        program.pressSet(); // a second press in the same stall
        // The status claims the output as soon as Set is pressed; the stall is noticed later, and
        // the box and the emptied status follow then.
        QCOMPARE(program.status(), QStringLiteral("2,000,000Hzを出力中"));
        QTRY_COMPARE_WITH_TIMEOUT(program.boxes.shown.size(), 1u, 5000);
        QVERIFY2(program.boxes.shown[0].text.find("がデータを受け取りません") != std::string::npos,
                 program.boxes.shown[0].text.c_str());
        QCOMPARE(program.status(), QString());
        QTest::qWait(200);
        QCOMPARE(program.boxes.shown.size(), 1u);

        // The line takes data again: Set works as before.
        QCOMPARE(::tcflow(slave, TCOON), 0);
        // The first eight bytes read must be the new frame, so the 2,000,000 Hz one caught in the
        // stall may not come out ahead of it.
        program.setFrequency(3'000'000);
        program.pressSet();
        QCOMPARE(pty.readFromMaster(8), frameFor(3'000'000));
        QCOMPARE(program.status(), QStringLiteral("3,000,000Hzを出力中"));
        QTest::qWait(200);
        QCOMPARE(program.boxes.shown.size(), 1u);
        ::close(slave);
    }

    void tenThousandPressesFasterThanTheLineArriveWholeInOrderAndEndWithTheLast()
    {
        PseudoTerminal pty;
        Program program;
        program.device = pty.slavePath();
        std::vector<std::string> pressed;
        std::string received;
        for (int i = 0; i < 10000; ++i) {
            // The step keeps all presses in range: 9999 * 1677 is 16,768,323, below the limit of
            // 16,777,216, where a step of 1678 would end at 16,778,322.
            program.setFrequency(i * 1677);
            pressed.push_back(frameFor(i * 1677));
            program.pressSet();
            QCoreApplication::processEvents();
            received += pty.drainMaster();
        }
        QVERIFY(program.readUntilIdle(pty, received));
        QVERIFY(framesFollowThePresses(received, pressed));
        QVERIFY(program.boxes.shown.empty());
    }

    void garbageFromTheDeviceNeitherBlocksNorFloods()
    {
        PseudoTerminal pty;
        Program program;
        program.device = pty.slavePath();
        program.pressSet(); // opens the port
        // The press that opened the port sends a frame as well, so it heads the list.
        std::vector<std::string> pressed{frameFor(0)};
        std::string received;
        const long residentBefore = residentKiB();

        const std::string garbage(4096, '\xA5');
        std::size_t sent = 0;
        // Counts the bytes the terminal accepted, not the attempts. A write that fails or takes
        // nothing adds 0 and is tried again next time round, so at least 1024 rounds are needed.
        for (int i = 0; sent < 4 * 1024 * 1024; ++i) {
            const ssize_t count = ::write(pty.masterFd(), garbage.data(), garbage.size());
            sent += count > 0 ? static_cast<std::size_t>(count) : 0;
            program.setFrequency(i);
            pressed.push_back(frameFor(i));
            program.pressSet();
            QCoreApplication::processEvents();
            received += pty.drainMaster();
        }
        QVERIFY(program.readUntilIdle(pty, received));
        QVERIFY(framesFollowThePresses(received, pressed));

        // Four megabytes went through; far less than one may stay.
        if (kResidentMemoryIsMeaningful) {
            const long grownKiB = residentKiB() - residentBefore;
            QVERIFY2(grownKiB < 512, qPrintable(QString::number(grownKiB)));
        }
        // The receive buffer overflows once; ordinary events stay silent.
        QCOMPARE(program.boxes.shown.size(), 1u);
        QCOMPARE(program.boxes.shown[0].text, std::string("受信バッファ オーバーフロー"));
    }

    void refusedPressesBetweenValidOnesPutOnlyWholeValidFrames()
    {
        PseudoTerminal pty;
        Program program;
        program.device = pty.slavePath();
        struct Press
        {
            const char* mhz;
            const char* khz;
            const char* hz;
            // Empty for a press that must be refused.
            std::optional<std::int32_t> sends;
        };
        // The rows 16/777/215 and 16/777/216 stand on either side of the limit. A fraction of a
        // hertz is accepted and sent as 0, while an exponent, a sign, letters or an empty field
        // are refused.
        const Press presses[] = {
            {"10", "0", "0", 10000000}, {"17", "0", "0", {}},
            {"1", "abc", "0", {}},      {"1", "234", "567", 1234567},
            {"", "0", "0", {}},         {"-1", "0", "0", {}},
            {"99999", "0", "0", {}},    {"16", "777", "215", 16777215},
            {"16", "777", "216", {}},   {"0", "0", "0.5", 0},
            {"1e3", "0", "0", {}},      {"0", "0", "255", 255},
        };
        std::vector<std::string> pressed;
        std::string received;
        std::size_t refused = 0;
        for (int round = 0; round < 50; ++round) {
            for (const Press& press : presses) {
                program.setFields(press.mhz, press.khz, press.hz);
                program.pressSet();
                QCoreApplication::processEvents();
                received += pty.drainMaster();
                if (press.sends) {
                    pressed.push_back(frameFor(*press.sends));
                } else {
                    ++refused;
                }
            }
        }
        QVERIFY(program.readUntilIdle(pty, received));
        QVERIFY(framesFollowThePresses(received, pressed));
        // One box for each refusal: seven of the twelve rows are refused, so fifty rounds give
        // 350.
        QCOMPARE(program.boxes.shown.size(), refused);
    }
};

ORLEND_TEST_MAIN(FaultCampaignTest)
#include "tst_faultcampaign.moc"
