// Siglent's SDG dialect as a Siglent scope speaks it for a Bode plot: the
// commands of a plot's start and its steps, the frequency rounded as every
// reader rounds it, what is kept and told back, and each refusal with
// nothing on the line and its code in the queue.
#include "ScpiInstrument.h"
#include "SdgDialect.h"
#include "TestSuite.h"

#include <QTest>

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::int64_t>)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

struct Target final : ScpiTarget
{
    std::vector<std::int64_t> sets;
    void setFrequency(std::int64_t hertz, Done done) override
    {
        sets.push_back(hertz);
        done(ScpiReachedLine{});
    }
    std::int64_t frequency() const override { return sets.empty() ? 0 : sets.back(); }
    std::pair<std::int64_t, std::int64_t> frequencyRange() const override
    {
        return {0, 16'777'215};
    }
    void startSweep(const SweepSettings&, Done) override {}
    void stopSweep() override {}
    bool sweeping() const override { return false; }
};

struct Generator
{
    Target target;
    ScpiInstrument instrument{target, "orlend,DDS,0,1.0"};
    SdgDialect::Wave wave;

    std::string run(const std::string& message)
    {
        return SdgDialect::run(message, instrument, wave, {});
    }
    std::vector<int> errors()
    {
        std::vector<int> codes;
        while (instrument.status().errorCount() > 0) {
            codes.push_back(std::stoi(instrument.status().nextError()));
        }
        return codes;
    }
};

} // namespace

class SdgDialectTest : public QObject
{
    Q_OBJECT

private slots:
    void aMessageIsTheDialectsByItsForm_data()
    {
        QTest::addColumn<std::string>("message");
        QTest::addColumn<bool>("sdg");
        QTest::newRow("the scope's identity query") << std::string("IDN-SGLT-PRI?") << true;
        QTest::newRow("a channel's command") << std::string("C1:BSWV FRQ,10") << true;
        QTest::newRow("lower case, after blanks") << std::string("  c1:outp on") << true;
        QTest::newRow("channel 2 (refused later)") << std::string("C2:BSWV?") << true;
        QTest::newRow("SCPI's identity") << std::string("*IDN?") << false;
        QTest::newRow("SCPI's frequency") << std::string("FREQ 7074000") << false;
        QTest::newRow("a C that is no channel") << std::string("CALibration?") << false;
    }
    void aMessageIsTheDialectsByItsForm()
    {
        QFETCH(std::string, message);
        QFETCH(bool, sdg);
        QCOMPARE(SdgDialect::isSdgMessage(message), sdg);
    }

    void eachMessageSetsAnswersOrRefuses_data()
    {
        QTest::addColumn<std::string>("message");
        QTest::addColumn<std::string>("answer");
        QTest::addColumn<std::vector<std::int64_t>>("sets");
        QTest::addColumn<std::vector<int>>("errors");
        using Sets = std::vector<std::int64_t>;
        using Codes = std::vector<int>;
        const auto row = [](const char* name, std::string message, std::string answer, Sets sets,
                            Codes errors) {
            QTest::newRow(name) << message << answer << sets << errors;
        };
        row("identity", "IDN-SGLT-PRI?", "IDN-SGLT-PRI SDG1062X\n", {}, {});
        row("a plot's start",
            "C1:OUTP LOAD,50;BSWV WVTP,SINE,PHSE,0,FRQ,15000,AMP,2,OFST,0;OUTP ON", "", {15000},
            {});
        row("a step", "C1:BSWV FRQ,10", "", {10}, {});
        row("a fraction, to the nearest hertz", "C1:BSWV FRQ,10.8890427", "", {11}, {});
        row("a half, to the even neighbour", "C1:BSWV FRQ,10.5", "", {10}, {});
        row("a unit", "C1:BSWV FRQ,2.5KHZ", "", {2500}, {});
        row("lower case", "c1:bswv frq,1000", "", {1000}, {});
        row("the end of the plot", "C1:OUTP OFF", "", {}, {});
        row("high impedance", "C1:OUTP LOAD,HZ", "", {}, {});
        row("past the dial", "C1:BSWV FRQ,20000000", "", {}, {-222});
        row("negative", "C1:BSWV FRQ,-5", "", {}, {-222});
        row("a square", "C1:BSWV WVTP,SQUARE,FRQ,1000", "", {}, {-224});
        row("a refused pair keeps none", "C1:BSWV FRQ,1000,AMP,loud", "", {}, {-224});
        row("a name without its value", "C1:BSWV FRQ", "", {}, {-109});
        row("an unknown name", "C1:BSWV DUTY,50", "", {}, {-108});
        row("channel 2", "C2:BSWV FRQ,1000", "", {}, {-114});
        row("an unknown command", "C1:ARWV NAME,SINC", "", {}, {-113});
        row("a load the SDG has not", "C1:OUTP LOAD,75", "", {}, {-224});
        row("a refusal leaves the rest", "C1:BSWV FRQ,99999999;BSWV FRQ,20", "", {20}, {-222});
        row("the output told back", "C1:OUTP ON,LOAD,50;OUTP?", "C1:OUTP ON,LOAD,50\n", {}, {});
    }
    void eachMessageSetsAnswersOrRefuses()
    {
        QFETCH(std::string, message);
        QFETCH(std::string, answer);
        QFETCH(std::vector<std::int64_t>, sets);
        QFETCH(std::vector<int>, errors);
        Generator generator;
        QCOMPARE(generator.run(message), answer);
        QCOMPARE(generator.target.sets, sets);
        QCOMPARE(generator.errors(), errors);
    }

    void theBasicWaveIsToldBackInTheSdgsForm()
    {
        Generator generator;
        generator.run("C1:BSWV WVTP,SINE,PHSE,0,FRQ,15000,AMP,2,OFST,0");
        QCOMPARE(generator.run("C1:BSWV?"),
                 std::string("C1:BSWV WVTP,SINE,FRQ,15000HZ,AMP,2V,OFST,0V,PHSE,0\n"));
        generator.run("C1:BSWV FRQ,10.8890427,AMP,1.5VPP,OFST,-0.25V");
        QCOMPARE(generator.run("C1:BSWV?;IDN-SGLT-PRI?"),
                 std::string("C1:BSWV WVTP,SINE,FRQ,11HZ,AMP,1.5V,OFST,-0.25V,PHSE,0;"
                             "IDN-SGLT-PRI SDG1062X\n"));
    }
};

ORLEND_TEST_APPLESS_MAIN(SdgDialectTest)
#include "tst_sdgdialect.moc"
