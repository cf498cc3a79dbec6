/*
 * Presses a simulated Set button, or passes a hertz text, and checks what reaches a recording
 * serial port and what the user is shown. Fields go through dialOfFields and then send, and the
 * outcome becomes either a caption or a message box; hertz texts are rounded, tested against the
 * range and sent after openPort succeeds. The two roads differ when the range refuses: the button
 * leaves the port open, the hertz road does not touch it. Both can share one action, which keeps
 * the setup, the last dial sent and the last wire frequency.
 */
#include "FakeSerialPort.h"
#include "NumberFormat.h"
#include "NumberReader.h"
#include "RecordingMessageBoxes.h"
#include "SetFrequencyAction.h"
#include "SetOutcomeText.h"
#include "TestSuite.h"

#include <QTest>

// Lets the tables below hold these types in a column and QFETCH take them out again. The macro has
// to stand outside any namespace, so it comes before the unnamed one.
Q_DECLARE_METATYPE(SynthesizerSetup)
Q_DECLARE_METATYPE(FrequencyFields)

namespace {

// The refusal expected while the setup is the identity. It is compared whole; the setups with an
// offset in the table further down are refused with a longer text that names dial and wire.
const std::string kRangeText = "16.777216Hz以上は設定できません！";
const std::string kTitle = "DDS周波数設定エラー";

// One Set button with its port, and what the user is shown: the status
// caption of a frame sent, or the box of a refusal.
struct SetButton
{
    // Declared before action, which is built on it: members are constructed in this order, so the
    // port exists first and is destroyed after the action.
    FakeSerialPort port;
    NumberFormat numberFormat;
    SetFrequencyAction action{port};
    std::vector<std::string> captions; // every caption set, in order
    RecordingMessageBoxes boxes;

    void press(const FrequencyFields& fields)
    {
        // Gives either hertz to send or an outcome that is already a refusal. Both branches end in
        // one SetOutcome, so a failure in send takes the same path to the box as a bad field.
        const auto dial = action.dialOfFields(fields, numberFormat.decimalPoint);
        const SetOutcome outcome = std::holds_alternative<std::int32_t>(dial)
                                       ? action.send(std::get<std::int32_t>(dial))
                                       : std::get<SetOutcome>(dial);
        if (const auto* sent = std::get_if<FrameSent>(&outcome)) {
            captions.push_back(
                SetOutcomeText::status(sent->frequencyHz, numberFormat.groupSeparator));
        } else {
            boxes.showCritical(SetOutcomeText::refusal(outcome), SetOutcomeText::title());
        }
    }
};

// Hertz as a remote client or the command line gives them, rounded to the
// hertz: the range tested before the port is touched.
SetOutcome setHertz(SetFrequencyAction& action, std::string_view text)
{
    // Expects a text that is a number, since std::get throws on a mistake. Rounding comes before
    // the range test, so 16777215.5 becomes 16,777,216 and is refused, while -0.3 becomes 0 and is
    // accepted.
    const auto read = readNumber(text, notation::kHertz);
    const auto dial = action.settableDial(std::get<ExactNumber>(read).rounded());
    if (const auto* refused = std::get_if<OutOfRange>(&dial)) {
        return *refused;
    }
    // openPort returns nothing on success. It has to follow the range test, or a refused frequency
    // would leave a call on the port.
    if (auto failure = action.openPort()) {
        return *failure;
    }
    return action.send(std::get<std::int32_t>(dial));
}

// The calls that one frame for 10,000,000 Hz makes on the port. They are compared entry by entry,
// so a frame written as one block, or in another order, would fail.
const std::vector<std::string> kTenMegahertz = {
    "Output 07", "Output 0C", "Output 00", "Output 08",
    "Output 06", "Output 09", "Output 08", "Output 09",
};

} // namespace

class SetFrequencyActionTest : public QObject
{
    Q_OBJECT

private slots:
    void firstPressOpensThePortThenSendsEightSingleBytes()
    {
        SetButton set;
        set.press({"10", "000", "000"});

        std::vector<std::string> expected = {"PortOpen=true"};
        expected.insert(expected.end(), kTenMegahertz.begin(), kTenMegahertz.end());
        QCOMPARE(set.port.calls(), expected);
        QCOMPARE(set.captions, std::vector<std::string>{"10,000,000Hzを出力中"});
        QVERIFY(set.boxes.shown.empty());
    }

    void laterPressesReuseTheOpenPortAndResendTheWholeFrame()
    {
        SetButton set;
        set.press({"10", "000", "000"});
        set.press({"10", "000", "000"});

        // One opening serves two presses, while outputCalls holds two full frames: an unchanged
        // frequency is sent again and not skipped.
        QCOMPARE(set.port.openings(), 1);
        std::vector<std::string> twice = kTenMegahertz;
        twice.insert(twice.end(), kTenMegahertz.begin(), kTenMegahertz.end());
        QCOMPARE(set.port.outputCalls(), twice);
        QCOMPARE(set.captions,
                 (std::vector<std::string>{"10,000,000Hzを出力中", "10,000,000Hzを出力中"}));
    }

    void allZeroSendsAZeroFrameAndABareStatus()
    {
        SetButton set;
        set.press({"0", "000", "000"});

        // The length is given because the frame contains zero bytes; a string built from the
        // literal alone would end before the first of them, after two bytes.
        QCOMPARE(set.port.output(), std::string("\x07\x0C\0\0\0\0\0\0", 8));
        QCOMPARE(set.captions, std::vector<std::string>{"Hzを出力中"});
    }

    void outOfRangeOpensThePortButSendsNothing_data()
    {
        QTest::addColumn<QString>("mhz");
        QTest::addColumn<QString>("khz");
        QTest::addColumn<QString>("hz");

        const auto row = [](const char* name, const QString& mhz, const QString& khz,
                            const QString& hz) { QTest::newRow(name) << mhz << khz << hz; };
        // 16,777,216 is one above the highest settable frequency. The last row is 99,999,000,000
        // Hz, past the 2,147,483,647 that a signed 32-bit integer holds, and must be refused, not
        // wrapped into a value that could pass.
        row("16,777,216", "16", "777", "216");
        row("17 MHz, the scroll bar's end", "17", "000", "000");
        row("negative", "-1", "000", "000");
        row("beyond 32 bits", "99999", "000", "000");
    }

    void outOfRangeOpensThePortButSendsNothing()
    {
        QFETCH(QString, mhz);
        QFETCH(QString, khz);
        QFETCH(QString, hz);

        SetButton set;
        set.press({mhz.toStdString(), khz.toStdString(), hz.toStdString()});

        // The whole call list is compared, so the opening is the one call allowed: a press opens
        // the port even for a frequency it then refuses.
        QCOMPARE(set.port.calls(), std::vector<std::string>{"PortOpen=true"});
        QVERIFY(set.port.open);
        QCOMPARE(set.boxes.shown.size(), 1u);
        QCOMPARE(set.boxes.shown[0].text, kRangeText);
        QCOMPARE(set.boxes.shown[0].title, kTitle);
        QVERIFY(set.captions.empty());
    }

    void refusedPressKeepsTheLastCaption()
    {
        SetButton set;
        set.press({"1", "234", "567"});
        set.press({"17", "000", "000"});

        QCOMPARE(set.captions, std::vector<std::string>{"1,234,567Hzを出力中"});
        QCOMPARE(set.port.outputCalls().size(), 8u);
    }

    void fieldThatIsNotANumberIsNamedAndNothingIsSent_data()
    {
        QTest::addColumn<QString>("mhz");
        QTest::addColumn<QString>("khz");
        QTest::addColumn<QString>("hz");
        QTest::addColumn<QString>("expectedText");

        const auto row = [](const char* name, const QString& mhz, const QString& khz,
                            const QString& hz, const QString& expectedText) {
            QTest::newRow(name) << mhz << khz << hz << expectedText;
        };
        row("empty MHz", "", "000", "000", "MHz の欄が空です。\n数値を入力してください。");
        row("letters in kHz", "1", "abc", "000",
            "kHz の欄の「abc」は数値ではありません。\n"
            "数字、符号（＋−）と小数点だけで入力してください。");
    }

    void fieldThatIsNotANumberIsNamedAndNothingIsSent()
    {
        QFETCH(QString, mhz);
        QFETCH(QString, khz);
        QFETCH(QString, hz);
        QFETCH(QString, expectedText);

        SetButton set;
        set.press({mhz.toStdString(), khz.toStdString(), hz.toStdString()});

        QVERIFY(set.port.outputCalls().empty());
        QCOMPARE(set.boxes.shown.size(), 1u);
        QCOMPARE(QString::fromStdString(set.boxes.shown[0].text), expectedText);
        QCOMPARE(set.boxes.shown[0].title, kTitle);
        QVERIFY(set.captions.empty());
    }

    void portThatCannotOpenIsExplainedAndTriedAgainNextTime_data()
    {
        // The kind travels as an int, since no metatype is declared here for the enum, and is cast
        // back before use.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expectedStart");

        QTest::newRow("no device") << static_cast<int>(PortFailure::Kind::NotFound)
                                   << "シリアルポート /dev/ttyUSB0 が見つかりません。";
        QTest::newRow("permission")
            << static_cast<int>(PortFailure::Kind::PermissionDenied)
            << "シリアルポート /dev/ttyUSB0 を開く権限がありません。\nユーザーを dialout "
               "グループに加え";
        QTest::newRow("held by another program")
            << static_cast<int>(PortFailure::Kind::InUse)
            << "シリアルポート /dev/ttyUSB0 はほかのプログラムが使用中です。";
    }

    void portThatCannotOpenIsExplainedAndTriedAgainNextTime()
    {
        QFETCH(int, kind);
        QFETCH(QString, expectedStart);

        SetButton set;
        // Applies to one opening: the second press below succeeds without this being cleared.
        set.port.nextOpenFailure =
            PortFailure{static_cast<PortFailure::Kind>(kind), "/dev/ttyUSB0", "the reason"};
        set.press({"10", "000", "000"});

        QVERIFY(set.port.outputCalls().empty());
        QVERIFY(set.captions.empty());
        QCOMPARE(set.boxes.shown.size(), 1u);
        const QString text = QString::fromStdString(set.boxes.shown[0].text);
        // The start depends on the kind of failure, and the end carries the system's reason.
        // Advice that stands between the two is left free to change.
        QVERIFY2(text.startsWith(expectedStart), qPrintable(text));
        QVERIFY2(text.endsWith("（システムの理由: the reason）"), qPrintable(text));
        QCOMPARE(set.boxes.shown[0].title, kTitle);

        // The failed attempt counts as an opening, so the retry makes two. The action must not
        // remember the failure, or this press would send nothing.
        set.press({"10", "000", "000"});
        QCOMPARE(set.port.openings(), 2);
        QCOMPARE(set.port.outputCalls(), kTenMegahertz);
    }

    void frameThatDoesNotFitTheTransmitQueueIsNotStarted_data()
    {
        QTest::addColumn<int>("queued");
        QTest::addColumn<bool>("sent");

        // A frame is eight bytes in a queue of 512, so 504 bytes queued still leave room and 505
        // do not.
        QTest::newRow("exactly eight free") << 512 - 8 << true;
        QTest::newRow("seven free") << 512 - 7 << false;
        QTest::newRow("full") << 512 << false;
    }

    void frameThatDoesNotFitTheTransmitQueueIsNotStarted()
    {
        QFETCH(int, queued);
        QFETCH(bool, sent);

        SetButton set;
        set.port.open = true;
        set.port.outBufferCount = queued;
        set.press({"10", "000", "000"});

        // With seven free the count must be 0, not 7: a frame is sent whole or not at all, and the
        // refusal shows as a box.
        QCOMPARE(set.port.outputCalls().size(), sent ? 8u : 0u);
        QCOMPARE(set.captions.size(), sent ? 1u : 0u);
        QCOMPARE(set.boxes.shown.size(), sent ? 0u : 1u);
    }

    void localeShapesReadingAndStatus()
    {
        SetButton set;
        // The comma now marks the decimals and the point groups the digits, so "1,5" in the MHz
        // field is 1,500,000 Hz and the caption writes 1.500.000.
        set.numberFormat = NumberFormat{",", "."};
        set.press({"1,5", "000", "000"});

        QCOMPARE(set.captions, std::vector<std::string>{"1.500.000Hzを出力中"});
    }

    void hertzFromRemoteOrCommandLineTakeTheSameRoad_data()
    {
        QTest::addColumn<QString>("hertz");
        QTest::addColumn<int>("sentHz"); // -1: refused as out of range

        QTest::newRow("whole") << "7074000" << 7074000;
        QTest::newRow("half rounds to even, down") << "2.5" << 2;
        QTest::newRow("half rounds to even, up") << "3.5" << 4;
        QTest::newRow("highest") << "16.777215M" << 16777215;
        QTest::newRow("highest plus a half rounds to even, over") << "16777215.5" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("minus a third rounds to zero") << "-0.3" << 0;
        QTest::newRow("far too many digits") << QString(40, '9') << -1;
        // 4,294,967,296 is 2 to the power of 32: cut to 32 bits it would be 0, a frequency that
        // can be set, so the range has to be tested on the wider value.
        QTest::newRow("past 32 bits") << "4294967296" << -1;
    }

    void hertzFromRemoteOrCommandLineTakeTheSameRoad()
    {
        QFETCH(QString, hertz);
        QFETCH(int, sentHz);

        FakeSerialPort port;
        SetFrequencyAction action{port};
        const SetOutcome outcome = setHertz(action, hertz.toStdString());

        if (sentHz < 0) {
            QVERIFY(std::holds_alternative<OutOfRange>(outcome));
            // Refused before the port is touched.
            QVERIFY(port.calls().empty());
            QVERIFY(!action.lastSent());
            return;
        }
        QCOMPARE(std::get<FrameSent>(outcome).frequencyHz, sentHz);
        const FrequencyFrame frame = encodeFrame(sentHz)->frame;
        QCOMPARE(port.output(), std::string(frame.begin(), frame.end()));
        QCOMPARE(action.lastSent(), std::optional<std::int32_t>(sentHz));
    }

    void aSetupPutsTheWireFrequencyOnTheLineAndKeepsTheDial_data()
    {
        QTest::addColumn<SynthesizerSetup>("setup");
        QTest::addColumn<FrequencyFields>("fields");
        QTest::addColumn<int>("wireHz"); // -1: refused
        QTest::addColumn<QString>("box");

        // The setup holds the ppm correction in thousandths, the offset in hertz and the
        // multiplier. Here the dial of 7,074,000 plus 9,000,000 gives 16,074,000 on the wire.
        QTest::newRow("+9 MHz IF") << SynthesizerSetup{0, 9000000, 1}
                                   << FrequencyFields{"7", "074", "000"} << 16074000 << "";
        // 20 ppm of 10,000,000 Hz is 200 Hz, and a positive correction lowers the wire to
        // 9,999,800.
        QTest::newRow("+20 ppm") << SynthesizerSetup{20000, 0, 1}
                                 << FrequencyFields{"10", "000", "000"} << 9999800 << "";
        QTest::newRow("x4") << SynthesizerSetup{0, 0, 4} << FrequencyFields{"3", "500", "000"}
                            << 14000000 << "";
        // 25,000,000 minus 9,000,000 is 16,000,000: the upper limit applies to the wire, so a dial
        // above 16,777,215 can be valid.
        QTest::newRow("a dial beyond the bar, inside the wire")
            << SynthesizerSetup{0, -9000000, 1} << FrequencyFields{"25", "000", "000"} << 16000000
            << "";
        QTest::newRow("a wire beyond the range names both")
            << SynthesizerSetup{0, 9000000, 1} << FrequencyFields{"8", "000", "000"} << -1
            << "ダイヤル 8,000,000Hz は DDS では 17,000,000Hz になり、設定できません。\n"
               "DDSに設定できるのは 0Hz から 16,777,215Hz までです。";
        // -1,000,000 plus 9,000,000 is 8,000,000, inside the wire range, yet a dial below zero is
        // refused on its own account.
        QTest::newRow("a negative dial, whatever it comes to")
            << SynthesizerSetup{0, 9000000, 1} << FrequencyFields{"-1", "000", "000"} << -1
            << "ダイヤル -1,000,000Hz は DDS では 8,000,000Hz になり、設定できません。\n"
               "DDSに設定できるのは 0Hz から 16,777,215Hz までです。";
        QTest::newRow("the identity refuses as ever")
            << SynthesizerSetup{} << FrequencyFields{"17", "000", "000"} << -1
            << QString::fromStdString(kRangeText);
    }

    void aSetupPutsTheWireFrequencyOnTheLineAndKeepsTheDial()
    {
        QFETCH(SynthesizerSetup, setup);
        QFETCH(FrequencyFields, fields);
        QFETCH(int, wireHz);
        QFETCH(QString, box);

        SetButton set;
        QVERIFY(set.action.setSetup(setup));
        set.press(fields);
        if (wireHz < 0) {
            QCOMPARE(set.port.output(), std::string());
            QCOMPARE(set.boxes.shown.size(), 1u);
            QCOMPARE(QString::fromStdString(set.boxes.shown[0].text), box);
            return;
        }
        const FrequencyFrame frame = encodeFrame(wireHz)->frame;
        QCOMPARE(set.port.output(), std::string(frame.begin(), frame.end()));
        QCOMPARE(set.action.lastWire(), std::optional<std::int32_t>(wireHz));
        // The dial is worked out again from the fields, because lastSent reports what the user
        // dialled and lastWire what went on the line. With the +9 MHz setup the two differ by
        // 9,000,000.
        const FrequencyResult dial = computeFrequency(fields, ".");
        QCOMPARE(set.action.lastSent(), std::optional<std::int32_t>(std::get<std::int32_t>(dial)));
    }

    // No caller can be given a setup whose dial range is empty: the one
    // before stays, with its range.
    void aSetupThatLeavesNoDialIsRefusedAndTheOneBeforeKept()
    {
        SetButton set;
        QVERIFY(set.action.setSetup({0, 9000000, 1}));
        QVERIFY(!set.action.setSetup({0, 16777215, 64}));
        // The offset alone already reaches 16,777,215, and a negative correction raises the wire,
        // so even a dial of 0 would lie past the range.
        QVERIFY(!set.action.setSetup({-1000000, 16777215, 1}));
        QVERIFY(!set.action.setSetup({0, 0, 65})); // a part out of range
        QCOMPARE(set.action.setup(), (SynthesizerSetup{0, 9000000, 1}));
        // 16,777,215 less the kept offset of 9,000,000, which shows that the refused setups left
        // the range alone too.
        QCOMPARE(set.action.dialRange().highestHz, 7777215);
    }

    void lastSentIsTheLastFrameWrittenByAnyCaller()
    {
        SetButton set;
        set.press({"1", "000", "000"});
        // The hertz road and the button use the same action, so the 2,000,000 sent here replaces
        // the 1,000,000 of the press before.
        QCOMPARE(std::get<FrameSent>(setHertz(set.action, "2000000")).frequencyHz, 2000000);
        set.press({"17", "000", "000"}); // refused: the last frame stays
        QCOMPARE(set.action.lastSent(), std::optional<std::int32_t>(2000000));
    }
};

ORLEND_TEST_GUILESS_MAIN(SetFrequencyActionTest)
#include "tst_setfrequencyaction.moc"
