/*
 * Builds commands for FeelTech and JDS generators and compares their exact bytes with tables of
 * expected text. bytesOf turns a command that could not be built into "(none)", so refusals sit in
 * the same tables as valid commands. The FeelTech settings and the JDS commands are built while
 * their tables are filled; the other two tables hold plain values, and the test itself builds from
 * them. Frequencies go in as micro-hertz and voltages as microvolts, and each family scales them
 * to its own steps.
 */
#include "FeelTechCommands.h"
#include "JdsCommands.h"
#include "ModelTable.h"
#include "TestSuite.h"
#include "UnitCommands.h"

#include <QTest>

Q_DECLARE_METATYPE(FeelTechFormat)

namespace {

// Hands out a reference to the table's own row, not a copy. An unknown name ends the run through
// qFatal, which does not return, so no value is needed after the loop.
const GeneratorModel& model(const char* name)
{
    for (const GeneratorModel& row : generatorModels()) {
        if (row.name == name) {
            return row;
        }
    }
    qFatal("no model %s", name);
}

QByteArray bytesOf(const std::optional<GeneratorCommand>& command)
{
    return command ? QByteArray::fromStdString(command->bytes) : QByteArray("(none)");
}

} // namespace

class GeneratorCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void feelTechFrequencyInEachFormat_data()
    {
        QTest::addColumn<FeelTechFormat>("format");
        QTest::addColumn<qint64>("microhertz");
        QTest::addColumn<QByteArray>("bytes");

        using enum FeelTechFormat;
        const auto row = [](const char* name, FeelTechFormat format, qint64 microhertz,
                            const char* bytes) {
            QTest::newRow(name) << format << microhertz << QByteArray(bytes);
        };
        // Format A sends micro-hertz as digits padded with zeros to fourteen: 1,000,000,000 has
        // ten digits and gets four zeros in front. 100 MHz is 100,000,000,000,000 µHz, fifteen
        // digits, so no command is built.
        row("A: 1 kHz as 14 digits", MicrohertzDigits, 1'000'000'000, "WMF00001000000000\n");
        row("A: 10 µHz", MicrohertzDigits, 10, "WMF00000000000010\n");
        row("A: its largest", MicrohertzDigits, 99'999'999'999'999, "WMF99999999999999\n");
        row("A: 100 MHz needs a fifteenth digit", MicrohertzDigits, 100'000'000'000'000, "(none)");
        row("B: 1 kHz with a point", HertzWithPoint, 1'000'000'000, "WMF1000.000000\n");
        row("B: below a hertz", HertzWithPoint, 10, "WMF0.000010\n");
        // 60,000,000,000,001 µHz splits into 60,000,000 Hz and a remainder of 1, which is padded
        // to six decimals as .000001.
        row("B: 60 MHz and a micro-hertz", HertzWithPoint, 60'000'000'000'001,
            "WMF60000000.000001\n");
        row("B: a ninth digit is not B's", HertzWithPoint, 100'000'000'000'000, "(none)");
        row("C: 1 kHz, a point always sent", HertzWithPointNineDigits, 1'000'000'000,
            "WMF1000.000000\n");
        row("C: 100 MHz's ninth digit", HertzWithPointNineDigits, 100'000'000'000'000,
            "WMF100000000.000000\n");
        row("C: a tenth digit is not", HertzWithPointNineDigits, 1'000'000'000'000'000, "(none)");
        row("negative", HertzWithPoint, -1, "(none)");
    }

    void feelTechFrequencyInEachFormat()
    {
        QFETCH(FeelTechFormat, format);
        QFETCH(qint64, microhertz);
        QFETCH(QByteArray, bytes);
        QCOMPARE(bytesOf(feeltech::setFrequency(format, microhertz)), bytes);
    }

    void feelTechSettingsAndReads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("writes");

        const auto row = [](const char* name, const std::optional<GeneratorCommand>& command,
                            const char* expected, bool writes) {
            QTest::newRow(name) << bytesOf(command) << QByteArray(expected) << writes;
        };
        using feeltech::Read;
        row("sine", feeltech::setSine(), "WMW00\n", true);
        // Microvolts go in and volts with four decimals come out, so one step is 100 µV.
        row("amplitude 2.5 V", feeltech::setAmplitude(2'500'000), "WMA2.5000\n", true);
        row("amplitude in 0.1 mV", feeltech::setAmplitude(100), "WMA0.0001\n", true);
        // 50 µV is half a step and goes to the even 0; 150 µV is one and a half steps and goes to
        // the even 2, sent as 0.0002.
        row("amplitude rounds half to even, down", feeltech::setAmplitude(50), "WMA0.0000\n", true);
        row("amplitude rounds half to even, up", feeltech::setAmplitude(150), "WMA0.0002\n", true);
        row("offset -1.5 V", feeltech::setOffset(-1'500'000), "WMO-1.500\n", true);
        // -1000 µV is -1 mV, whose whole volts are 0. The sign cannot come from that 0 and has to
        // be written separately, or the offset would turn positive.
        row("offset below a volt keeps its sign", feeltech::setOffset(-1000), "WMO-0.001\n", true);
        row("offset 12 V", feeltech::setOffset(12'000'000), "WMO12.000\n", true);
        row("output on", feeltech::setOutput(true), "WMN1\n", true);
        row("output off", feeltech::setOutput(false), "WMN0\n", true);
        row("read frequency", feeltech::read(Read::Frequency), "RMF\n", false);
        row("read waveform", feeltech::read(Read::Waveform), "RMW\n", false);
        row("read amplitude", feeltech::read(Read::Amplitude), "RMA\n", false);
        row("read offset", feeltech::read(Read::Offset), "RMO\n", false);
        row("read output", feeltech::read(Read::Output), "RMN\n", false);
        row("read model", feeltech::read(Read::Model), "UMO\n", false);
    }

    void feelTechSettingsAndReads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QCOMPARE(bytes, expected);
    }

    void jdsCommandsOnEachMap_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");

        const auto row = [](const char* name, const std::optional<GeneratorCommand>& command,
                            const char* expected) {
            QTest::newRow(name) << bytesOf(command) << QByteArray(expected);
        };
        const GeneratorModel& jds6600 = model("jds6600");
        const GeneratorModel& koolertron = model("koolertron80");
        const GeneratorModel& psg = model("psg9080");
        // The register counts steps of 0.01 Hz, which are 10,000 µHz: 1,000,000,000 divided by
        // 10,000 is 100,000.
        row("JDS6600 1 kHz in 0.01 Hz", jds::setFrequency(jds6600, 1'000'000'000),
            ":w23=100000,0.\r\n");
        row("JDS6600 60 MHz", jds::setFrequency(jds6600, 60'000'000'000'000),
            ":w23=6000000000,0.\r\n");
        // 1,000,015,000 µHz is 100,001.5 steps, halfway, so the even 100,002 is sent.
        row("JDS6600 rounds half to even", jds::setFrequency(jds6600, 1'000'015'000),
            ":w23=100002,0.\r\n");
        // This model has its frequency in register 13 where the JDS6600 has 23; the value is
        // scaled alike.
        row("Koolertron 80 MHz: ten lower", jds::setFrequency(koolertron, 1'000'000'000),
            ":w13=100000,0.\r\n");
        // One step is 1,000 µHz here, so the same 1 kHz gives ten times the JDS6600's count.
        row("PSG9080 1 kHz in 0.001 Hz", jds::setFrequency(psg, 1'000'000'000),
            ":w13=1000000,0.\r\n");
        row("PSG9080 25.786 Hz", jds::setFrequency(psg, 25'786'000), ":w13=25786,0.\r\n");
        row("negative", jds::setFrequency(psg, -1), "(none)");
        row("JDS6600 sine", jds::setSine(jds6600), ":w21=0.\r\n");
        row("PSG9080 sine", jds::setSine(psg), ":w11=0.\r\n");
        row("JDS6600 amplitude in mV", jds::setAmplitude(jds6600, 2'500'000), ":w25=2500.\r\n");
        row("Koolertron amplitude", jds::setAmplitude(koolertron, 1'000), ":w15=1.\r\n");
        row("amplitude negative", jds::setAmplitude(jds6600, -1'000), "(none)");
        // The register counts 10 mV steps from -10 V, with 1000 standing for zero volts: -1.5 V is
        // -150 steps, so 850 is sent, and +15 V gives 2500. Below -10 V the count would be
        // negative and no command is built.
        row("JDS6600 offset -1.5 V", jds::setOffset(jds6600, -1'500'000), ":w27=850.\r\n");
        row("PSG9080 offset +15 V", jds::setOffset(psg, 15'000'000), ":w17=2500.\r\n");
        row("offset -10 V is the register's zero", jds::setOffset(psg, -10'000'000), ":w17=0.\r\n");
        row("below -10 V it cannot hold", jds::setOffset(psg, -10'010'000), "(none)");
        // One register holds both channels, so a change to one output has to send the other's
        // state as well.
        row("JDS6600 outputs", jds::setOutputs(jds6600, true, false), ":w20=1,0.\r\n");
        row("PSG9080 outputs", jds::setOutputs(psg, false, true), ":w10=0,1.\r\n");
        row("JDS6600 read frequency", jds::read(jds6600, jds::Setting::Frequency), ":r23=0.\r\n");
        row("PSG9080 read outputs", jds::read(psg, jds::Setting::Output), ":r10=0.\r\n");
        row("Koolertron read offset", jds::read(koolertron, jds::Setting::Offset), ":r17=0.\r\n");
        row("register 00, two digits", jds::readRegister(0), ":r00=0.\r\n");
    }

    void jdsCommandsOnEachMap()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QCOMPARE(bytes, expected);
    }

    void anIdentifiedUnitIsWrittenInItsOwnTerms_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<FeelTechFormat>("format");
        QTest::addColumn<int>("setting");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QByteArray>("bytes");

        using enum GeneratorSetting;
        const auto row = [](const char* name, const char* model, FeelTechFormat format,
                            GeneratorSetting setting, qint64 value, const char* bytes) {
            QTest::newRow(name) << QString::fromLatin1(model) << format << static_cast<int>(setting)
                                << value << QByteArray(bytes);
        };
        using enum FeelTechFormat;
        row("FY6900 taking a point", "fy6900", HertzWithPoint, Frequency, 1'000'000'000,
            "WMF1000.000000\n");
        // The same model writes in two forms, so the format found on the unit decides, not the
        // model's name.
        row("FY6900 of old firmware", "fy6900", MicrohertzDigits, Frequency, 1'000'000'000,
            "WMF00001000000000\n");
        row("FY6900 sine", "fy6900", HertzWithPoint, Waveform, 0, "WMW00\n");
        row("no other waveform", "fy6900", HertzWithPoint, Waveform, 1, "(none)");
        // The test gives the unit outputs of off and on. Switching channel 1 on sends 1,1 and, in
        // the next row, off sends 0,1: channel 2's known state is repeated, for a 0 there would
        // switch it off.
        row("JDS6600 output on keeps channel 2's", "jds6600", HertzWithPoint, Output, 1,
            ":w20=1,1.\r\n");
        row("PSG9080 output off keeps channel 2's", "psg9080", HertzWithPoint, Output, 0,
            ":w10=0,1.\r\n");
    }

    void anIdentifiedUnitIsWrittenInItsOwnTerms()
    {
        QFETCH(QString, model);
        QFETCH(FeelTechFormat, format);
        QFETCH(int, setting);
        QFETCH(qint64, value);
        QFETCH(QByteArray, bytes);
        IdentifiedGenerator unit;
        // The :: reaches the function, which the local QString of the same name hides. The pointer
        // refers to the table's row, so it does not depend on the temporary Latin-1 name.
        unit.model = &::model(model.toLatin1().constData());
        unit.format = format;
        unit.outputs = std::pair(false, true);
        QCOMPARE(bytesOf(commandToSet(unit, static_cast<GeneratorSetting>(setting), value)), bytes);
    }
};

ORLEND_TEST_GUILESS_MAIN(GeneratorCommandsTest)
#include "tst_generatorcommands.moc"
