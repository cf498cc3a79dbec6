// The generators' driver on the machine's port, against the simulator's
// stand-ins over a real pseudo-terminal: each model asked and set as a
// program sets it, and the stand-in's faults told as the driver tells them.
#include "GeneratorLine.h"
#include "GeneratorStandIn.h"
#include "SystemSerialPort.h"
#include "TestSuite.h"

#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;

namespace {

constexpr std::int64_t kHertz = 1'000'000; // in micro-hertz
// Must stay well above the 60 ms delay used in aLateReplyIsWaitedFor, or those late replies would
// count as missing.
constexpr auto kReplyTimeout = 300ms;

using Kind = GeneratorFate::Kind;
using Setting = GeneratorSetting;

// Turns the driver's callbacks into blocking calls: a request is handed over, the event loop runs
// until the callback has stored a fate, and that fate is returned. A test can then compare fates
// line by line.
struct DriverOnPty
{
    // Declared before the reference below, because members are initialised in order of declaration
    // and driver is taken from line.
    GeneratorLine line;
    GeneratorDriver& driver = line.driver();

    // The path is copied into the lambda as a std::string, so it doesn't depend on the caller's
    // QString, and the number the lambda is passed is ignored. std::get throws if the chosen name
    // did not read as a GeneratorChoice.
    DriverOnPty(const QString& device, const char* chosen)
        : line(std::make_unique<SystemSerialPort>(
                   [path = device.toStdString()](std::int16_t) { return path; }),
               std::get<GeneratorChoice>(readGeneratorChoice(chosen)), {}, kReplyTimeout)
    {
    }

    // What the unit holds of a setting, waited for.
    GeneratorFate read(Setting setting)
    {
        std::optional<GeneratorFate> told;
        const auto refusal =
            driver.read(setting, {{}, [&](const GeneratorFate& fate) { told = fate; }});
        // A refusal is the immediate answer, so it is wrapped as a fate at once instead of waiting
        // for the callback.
        if (refusal) {
            return {Kind::Refused, setting, {}, {}, {}, refusal};
        }
        // qWaitFor processes events while it waits, which lets the callback run on this same
        // thread. Its result is not needed, since told itself shows whether a fate came.
        [[maybe_unused]] const bool came =
            QTest::qWaitFor([&] { return told.has_value(); }, 20'000);
        return told.value_or(GeneratorFate{Kind::Lost, setting});
    }

    // The fate of one setting, waited for.
    GeneratorFate set(Setting setting, std::int64_t value)
    {
        std::optional<GeneratorFate> told;
        const auto refusal =
            driver.submit(setting, value, {{}, [&](const GeneratorFate& fate) { told = fate; }});
        if (refusal) {
            return {Kind::Refused, setting, {}, {}, {}, refusal};
        }
        // A fate comes within the timeouts of identification and the set.
        [[maybe_unused]] const bool came =
            QTest::qWaitFor([&] { return told.has_value(); }, 20'000);
        return told.value_or(GeneratorFate{Kind::Lost, setting});
    }
};

} // namespace

// QtTest runs the private slots as tests and fills a test's rows from the slot of the same name
// ending in _data. Each test declares its StandIn before its DriverOnPty, so the driver's side is
// destroyed first, while the pseudo-terminal still exists.
class GeneratorStandInLineTest : public QObject
{
    Q_OBJECT

private slots:
    void eachModelIsAskedThenSetAsItHoldsIt_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("model");
        QTest::addColumn<qint64>("frequency");
        QTest::addColumn<qint64>("held");
        // The model doubles as the row's name, so it has to be unique within the table.
        const auto row = [](const char* family, const char* model, qint64 frequency, qint64 held) {
            QTest::newRow(model) << QString(family) << QString(model) << frequency << held;
        };
        row("feeltech", "fy6900", 1'234'567'891, 1'234'567'891);
        row("feeltech", "fy6900-old-firmware", 7'074'000 * kHertz, 7'074'000 * kHertz);
        row("feeltech", "fy6900-100m", 99'999'999'999'999, 99'999'999'999'999);
        row("feeltech", "fy6600", 1'000 * kHertz, 1'000 * kHertz);
        row("feeltech", "fy6300", 455'000 * kHertz, 455'000 * kHertz);
        // Asked for 1000.004 Hz, this model holds 1000 Hz. The next row goes from 25.786 Hz up to
        // 25.79 Hz, which shows rounding to the nearest 0.01 Hz and not truncation, while the last
        // row keeps 25.786 Hz exactly.
        row("jds6600", "jds6600", 1'000 * kHertz + 4'000, 1'000 * kHertz);
        row("jds6600", "koolertron80", 25'786'000, 25'790'000);
        row("jds6600", "psg9080", 25'786'000, 25'786'000);
    }

    void eachModelIsAskedThenSetAsItHoldsIt()
    {
        QFETCH(QString, family);
        QFETCH(QString, model);
        QFETCH(qint64, frequency);
        QFETCH(qint64, held);
        StandIn standIn({"--generator", family, "--model", model});
        QVERIFY2(standIn.onPty(), qPrintable(standIn.device()));
        DriverOnPty line(standIn.device(), qPrintable(family));

        // The first set also brings about identification, which is why unit() is examined only
        // after it.
        const GeneratorFate set = line.set(Setting::Frequency, frequency);
        QCOMPARE(set.kind, Kind::Holds);
        QCOMPARE(set.value, held);
        QCOMPARE(set.device, standIn.device().toStdString());
        QVERIFY(line.driver.unit());
        const std::string_view found = line.driver.unit()->model->name;
        QCOMPARE(QString::fromUtf8(found.data(), qsizetype(found.size())),
                 model == "fy6900-old-firmware" ? QStringLiteral("fy6900") : model);
        for (const auto& [setting, value] : {std::pair{Setting::Amplitude, 1'500'000},
                                             {Setting::Offset, -500'000},
                                             {Setting::Output, 1}}) {
            const GeneratorFate fate = line.set(setting, value);
            QCOMPARE(fate.kind, Kind::Holds);
            QCOMPARE(fate.value, value);
        }
        // Read back as an SDG's C1:BSWV? reads them.
        for (const auto& [setting, value] : {std::pair{Setting::Frequency, held},
                                             {Setting::Amplitude, 1'500'000},
                                             {Setting::Offset, -500'000},
                                             {Setting::Output, 1}}) {
            const GeneratorFate fate = line.read(setting);
            QCOMPARE(fate.kind, Kind::Holds);
            QCOMPARE(fate.value, value);
        }
        // The stand-in took the sets in order, each once, after those of
        // identification's probe.
        QTRY_VERIFY(standIn.sets().size() >= 4);
        const QStringList sets = standIn.sets();
        // The last four are compared because the probe's sets may precede them. The frequency
        // expected is the held one, so koolertron80 must show "frequency 25790000" and not the
        // 25786000 asked for. The reads above must not have added a set.
        QCOMPARE(sets.mid(sets.size() - 4),
                 (QStringList{"frequency " + QString::number(held), "amplitude 1500000",
                              "offset -500000", "output 1"}));
    }

    void aLateReplyIsWaitedFor()
    {
        StandIn standIn({"--generator", "jds6600", "--reply-delay", "60"});
        QVERIFY2(standIn.onPty(), qPrintable(standIn.device()));
        DriverOnPty line(standIn.device(), "jds6600");
        // This set gets identification out of the way, so that the clock below times a single set.
        QCOMPARE(line.set(Setting::Frequency, 1'000 * kHertz).kind, Kind::Holds);
        QElapsedTimer clock;
        clock.start();
        const GeneratorFate fate = line.set(Setting::Frequency, 2'000 * kHertz);
        // A write and its read-back, each reply 60 ms late, within the
        // 300 ms each may take.
        QCOMPARE(fate.kind, Kind::Holds);
        // Only the lower bound is checked: a set told as held in under 120 ms could not have
        // waited for both replies.
        QVERIFY2(clock.elapsed() >= 2 * 60, qPrintable(QString::number(clock.elapsed())));
    }

    // The stand-in's faults from its third command on: a JDS6600 is asked
    // 00 and 20, and the first set is the third.
    void aMissingOrGarbledReplyIsTheLinesFailure_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("kind");
        // The kind travels as an int, so the table needs no metatype for the enum.
        QTest::newRow("missing") << "--no-reply-after" << int(Kind::Stalled);
        QTest::newRow("garbled") << "--garble-after" << int(Kind::LineError);
    }

    void aMissingOrGarbledReplyIsTheLinesFailure()
    {
        QFETCH(QString, fault);
        QFETCH(int, kind);
        // The 2 lets both identification questions be answered properly. If identification came to
        // ask a different number of questions, this count would have to change with it for the
        // fault to hit the set.
        StandIn standIn({"--generator", "jds6600", fault, "2"});
        QVERIFY2(standIn.onPty(), qPrintable(standIn.device()));
        DriverOnPty line(standIn.device(), "jds6600");
        const GeneratorFate fate = line.set(Setting::Frequency, 1'000 * kHertz);
        QCOMPARE(int(fate.kind), kind);
        // After a failed exchange the fate carries no value, so nothing can be mistaken for what
        // the unit holds.
        QVERIFY(!fate.value);
    }

    // Only the chosen family's questions reach the other family's unit, and
    // none of them writes.
    void theOtherFamilysUnitIsNoAnswerAndNeverWrittenTo_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("unit");
        QTest::newRow("FeelTech chosen, a JDS6600 there") << "feeltech"
                                                          << "jds6600";
        QTest::newRow("JDS6600 chosen, a FeelTech there") << "jds6600"
                                                          << "feeltech";
    }

    void theOtherFamilysUnitIsNoAnswerAndNeverWrittenTo()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, unit);
        StandIn standIn({"--generator", unit});
        QVERIFY2(standIn.onPty(), qPrintable(standIn.device()));
        DriverOnPty line(standIn.device(), qPrintable(chosen));
        const GeneratorFate fate = line.set(Setting::Frequency, 1'000 * kHertz);
        QCOMPARE(fate.kind, Kind::NotIdentified);
        QCOMPARE(fate.unidentified->failure, IdentificationFailure::NoAnswer);
        // Without this wait the loop below could run over an empty list and pass without checking
        // anything.
        QTRY_VERIFY(!standIn.taken().empty());
        for (const QJsonObject& taken : standIn.taken()) {
            QVERIFY2(taken[QStringLiteral("kind")] != QStringLiteral("set"),
                     qPrintable(taken[QStringLiteral("command")].toString()));
        }
    }
};

// Because Q_OBJECT is used in a source file, the .moc file has to be included after the class.
ORLEND_TEST_GUILESS_MAIN(GeneratorStandInLineTest)
#include "tst_generatorstandinline.moc"
