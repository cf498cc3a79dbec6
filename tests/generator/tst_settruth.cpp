/*
 * Checks what judgeSet() makes of a set once the unit has acknowledged it and been read back. Each
 * row gives a model, a setting, the value asked for and both replies; the test puts the model into
 * an IdentifiedGenerator, turns the replies into AwaitedReply values and compares the result,
 * worded by verdict(), with the row. What counts as held is the value read back, in millionths of
 * a hertz or volt, even where it differs from the value asked for within the model's step.
 */
#include "ModelTable.h"
#include "SetTruth.h"
#include "TestSuite.h"

#include <QTest>

namespace {

// Written in rows: "holds V", "contradiction, holds V", "garbage", "silence".
QString verdict(const SetTruth& truth)
{
    if (const auto* holds = std::get_if<UnitHolds>(&truth)) {
        return QStringLiteral("holds %1").arg(holds->value);
    }
    const auto& failed = std::get<SetFailed>(truth);
    switch (failed.fault) {
    case LineFault::Silence:
        return QStringLiteral("silence");
    case LineFault::Garbage:
        return QStringLiteral("garbage");
    case LineFault::Contradiction:
        // A contradiction that carries no held value would read as -1, which none of the rows
        // expects.
        return QStringLiteral("contradiction, holds %1").arg(failed.held.value_or(-1));
    }
    // Reached just for a fault outside the three cases; the empty text matches no row, so the test
    // fails.
    return {};
}

} // namespace

class SetTruthTest : public QObject
{
    Q_OBJECT

private slots:
    void aSetIsWhatTheUnitReadsBack_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("setting");
        QTest::addColumn<qint64>("set");
        QTest::addColumn<QByteArray>("acknowledgement"); // "<timeout>": none
        QTest::addColumn<QByteArray>("readBack");
        QTest::addColumn<QString>("verdict");

        using enum GeneratorSetting;
        const auto row = [](const char* name, const char* family, const char* model,
                            GeneratorSetting setting, qint64 set, const char* acknowledgement,
                            const char* readBack, const char* verdict) {
            QTest::newRow(name) << QString::fromLatin1(family) << QString::fromLatin1(model)
                                << static_cast<int>(setting) << set << QByteArray(acknowledgement)
                                << QByteArray(readBack) << QString::fromLatin1(verdict);
        };
        row("FY6900 holds its frequency", "feeltech", "fy6900", Frequency, 1'000'000'001, "",
            "00001000.000001", "holds 1000000001");
        // This model is compared to the last micro-hertz: 1000.000001 Hz asked and 1000.000000
        // read is already a contradiction.
        row("FY6900 a micro-hertz off contradicts", "feeltech", "fy6900", Frequency, 1'000'000'001,
            "", "00001000.000000", "contradiction, holds 1000000000");
        row("FY6900 at its maximum after a clamp", "feeltech", "fy6900", Frequency,
            61'000'000'000'000, "", "60000000.000000", "contradiction, holds 60000000000000");
        row("FY2300 compared at the hertz", "feeltech", "fy2300", Frequency, 454'070'000, "",
            "00000454.004464", "holds 454004464");
        // The fraction is dropped and not rounded before comparing. Rounded, 12345.678901 would be
        // 12346 and the read-back 12345.042431 would be 12345; dropped, both are 12345.
        row("FY2300 a fraction above the half read back below it", "feeltech", "fy2300", Frequency,
            12'345'678'901, "", "00012345.042431", "holds 12345042431");
        row("FY2300 a hertz off", "feeltech", "fy2300", Frequency, 454'070'000, "",
            "00000455.074464", "contradiction, holds 455074464");
        row("FeelTech amplitude", "feeltech", "fy6900", Amplitude, 2'500'000, "", "25000",
            "holds 2500000");
        // FeelTech's amplitude reads back in 0.1 mV, or 100 of the units used here. 2'500'040 is
        // 25000.4 of these steps and so agrees with 25000.
        row("FeelTech amplitude compared at 0.1 mV", "feeltech", "fy6900", Amplitude, 2'500'040, "",
            "25000", "holds 2500000");
        // A negative offset comes back as an unsigned 32-bit number of millivolts: 4294965796 is 2
        // to the 32nd less 1500, so -1500 mV.
        row("FeelTech offset negative", "feeltech", "fy6900", Offset, -1'500'000, "", "4294965796",
            "holds -1500000");
        row("FeelTech output on as 255", "feeltech", "fy2300", Output, 1, "", "255", "holds 1");
        row("FeelTech output left off", "feeltech", "fy6900", Output, 1, "", "0",
            "contradiction, holds 0");
        row("FeelTech sine", "feeltech", "fy6900", Waveform, 0, "", "0", "holds 0");
        row("FeelTech silent write", "feeltech", "fy6900", Frequency, 1'000'000'000, "<timeout>",
            "", "silence");
        row("FeelTech silent read", "feeltech", "fy6900", Frequency, 1'000'000'000, "", "<timeout>",
            "silence");
        // An unreadable acknowledgement decides the verdict even though the read-back matches.
        row("FeelTech garbled acknowledgement", "feeltech", "fy6900", Frequency, 1'000'000'000,
            "\xa5", "00001000.000000", "garbage");
        // The literal is split because a hex escape takes in all hex digits that follow it;
        // unsplit, the zeros would become part of \xb1.
        row("FeelTech garbled read-back", "feeltech", "fy6900", Frequency, 1'000'000'000, "",
            "0000\xb1"
            "000.000000",
            "garbage");
        row("JDS6600 frequency", "jds6600", "jds6600", Frequency, 1'000'000'000, ":ok",
            ":r23=100000,0.", "holds 1000000000");
        // The register counts in 0.01 Hz, so 1000.004 Hz is compared as 1000.00 and agrees with
        // 100000. The next row's 1000.01 Hz is a whole step off and does not.
        row("JDS6600 compared at 0.01 Hz", "jds6600", "jds6600", Frequency, 1'000'004'000, ":ok",
            ":r23=100000,0.", "holds 1000000000");
        row("JDS6600 0.01 Hz off", "jds6600", "jds6600", Frequency, 1'000'010'000, ":ok",
            ":r23=100000,0.", "contradiction, holds 1000000000");
        row("JDS6600 read back in another multiplier", "jds6600", "jds6600", Frequency,
            1'000'000'000, ":ok", ":r23=100000,1.", "holds 1000000000");
        // This model's register 13 counts in millihertz: 25786 is 25.786 Hz.
        row("PSG9080 at 0.001 Hz", "jds6600", "psg9080", Frequency, 25'786'000, ":ok",
            ":r13=000000025786,0.", "holds 25786000");
        row("PSG9080 read back from the JDS6600's register", "jds6600", "psg9080", Frequency,
            25'786'000, ":ok", ":r23=25786,0.", "garbage");
        // An :ok proves nothing about the value: the register still reads 5000 mV where 2500 was
        // set.
        row("JDS6600 an acknowledgement with no effect", "jds6600", "jds6600", Amplitude, 2'500'000,
            ":ok", ":r25=5000.", "contradiction, holds 5000000");
        row("JDS6600 offset", "jds6600", "jds6600", Offset, -1'500'000, ":ok", ":r27=850.",
            "holds -1500000");
        row("JDS6600 output", "jds6600", "jds6600", Output, 1, ":ok", ":r20=1,1.", "holds 1");
        // The empty line that acknowledges a FeelTech write is garbage from a JDS6600, which must
        // say :ok.
        row("JDS6600 FeelTech's acknowledgement", "jds6600", "jds6600", Output, 1, "", ":r20=1,1.",
            "garbage");
        row("JDS6600 silence", "jds6600", "jds6600", Output, 1, ":ok", "<timeout>", "silence");
    }

    void aSetIsWhatTheUnitReadsBack()
    {
        QFETCH(QString, family);
        QFETCH(QString, model);
        QFETCH(int, setting);
        QFETCH(qint64, set);
        QFETCH(QByteArray, acknowledgement);
        QFETCH(QByteArray, readBack);
        QFETCH(QString, verdict);

        IdentifiedGenerator unit;
        unit.model =
            findGeneratorModel(*findGeneratorFamily(family.toStdString()), model.toStdString());
        QVERIFY(unit.model);
        const std::string ack = acknowledgement.toStdString();
        const std::string read = readBack.toStdString();
        // The marker becomes an empty AwaitedReply, a silence, while an empty line stays a reply,
        // as FeelTech's acknowledgement needs.
        const auto awaited = [](const std::string& line) {
            return line == "<timeout>" ? AwaitedReply{} : AwaitedReply{line};
        };
        // The leading colons are needed: the fetched column of the same name hides the function
        // here.
        QCOMPARE(::verdict(judgeSet(unit, static_cast<GeneratorSetting>(setting), set, awaited(ack),
                                    awaited(read))),
                 verdict);
    }
};

ORLEND_TEST_GUILESS_MAIN(SetTruthTest)
#include "tst_settruth.moc"
