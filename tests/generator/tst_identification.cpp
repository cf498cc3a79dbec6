/*
 * Plays scripted exchanges against an Identification and checks every command it sends as well as
 * what it concludes. Each row holds a generator choice, a wanted frequency and pairs of command
 * and reply; the test takes the next command from step(), compares its bytes, then passes the
 * reply to replied() or calls timedOut() for a silence. After the last pair step() must hold the
 * conclusion, compared as a line of text. Two smaller tests cover input that arrives after the end
 * and the reading of the choice text itself.
 */
#include "Identification.h"
#include "IdentificationScript.h"
#include "ModelTable.h"
#include "TestSuite.h"

#include <QTest>

class IdentificationTest : public QObject
{
    Q_OBJECT

private slots:
    // With a wanted frequency the FeelTech rows go from the model straight to RMN and probe with
    // that frequency. With -1 the unit's own is read first by RMF and written back as the probe.
    void eachPathAsTheUnitAnswers_data()
    {
        QTest::addColumn<QString>("choice");
        // In micro-hertz: 7'074'000'000'000 goes out as 7074000.000000 Hz.
        QTest::addColumn<qint64>("wanted"); // -1: none
        // Commands carry their line end and replies do not, so a reply of "" is an empty line,
        // FeelTech's acknowledgement, and not a silence.
        QTest::addColumn<Exchange>("exchange");
        QTest::addColumn<QString>("conclusion");

        const auto row = [](const char* name, const char* choice, qint64 wanted, Exchange exchange,
                            const char* conclusion) {
            QTest::newRow(name) << QString::fromLatin1(choice) << wanted << exchange
                                << QString::fromUtf8(conclusion);
        };
        // Stands for a reply that does not come; the test body compares with it to choose
        // timedOut() over replied().
        const QByteArray none = kTimeout;
        // FeelTech: UMO, then the probe with a point first.
        row("FY6900 taking a point, the unit's own frequency", "feeltech", -1,
            {{"UMO\n", "FY6900-60M"},
             {"RMF\n", "00002000.000000"},
             {"RMN\n", "0"},
             {"WMF2000.000000\n", ""},
             {"RMF\n", "00002000.000000"}},
            "fy6900 B 60 MHz told, by unit");
        // The probe with a point reads back as 7.074 Hz, a millionth of what was meant: this unit
        // takes the digits as micro-hertz. The second probe therefore writes 14 digits of
        // micro-hertz, 07074000000000, and reads back right, which gives A. As the output was on,
        // WMN0 goes before the first probe and WMN1 after the last.
        row("FY6900 of old firmware, output on, the wanted frequency", "feeltech",
            7'074'000'000'000,
            {{"UMO\n", "FY6900-60M"},
             {"RMN\n", "1"},
             {"WMN0\n", ""},
             {"WMF7074000.000000\n", ""},
             {"RMF\n", "00000007.074000"},
             {"WMF07074000000000\n", ""},
             {"RMF\n", "07074000.000000"},
             {"WMN1\n", ""}},
            "fy6900 A 60 MHz told, by unit");
        // 100 MHz needs nine digits before the point, in the write and in the read-back, where the
        // smaller models read back eight. The conclusion is C and not B.
        row("FY6900 100 MHz: its ninth digit", "feeltech", 100'000'000'000'000,
            {{"UMO\n", "FY6900-100M"},
             {"RMN\n", "0"},
             {"WMF100000000.000000\n", ""},
             {"RMF\n", "100000000.000000"}},
            "fy6900-100m C 100 MHz told, by unit");
        // RMN 255 counts as on, so the output is switched off and on again around the probes. The
        // last read-back, 454.004464, differs from 454.07 after the point but has the same whole
        // hertz, and that is enough for this model.
        row("FY2300 compared at the hertz, RMN 255", "feeltech", -1,
            {{"UMO\n", "FY2350H"},
             {"RMF\n", "00000454.070000"},
             {"RMN\n", "255"},
             {"WMN0\n", ""},
             {"WMF454.070000\n", ""},
             {"RMF\n", "00000000.000454"},
             {"WMF00000454070000\n", ""},
             {"RMF\n", "00000454.004464"},
             {"WMN1\n", ""}},
            "fy2300 A 50 MHz told, by unit");
        // 60 MHz is above the 50 MHz told by the name, so the unit's own frequency is read
        // instead. That is 5 Hz, which is not used either: the probe goes out at 1000 Hz.
        row("FY6300: a wanted frequency above its maximum is not the probe's", "feeltech",
            60'000'000'000'000,
            {{"UMO\n", "FY6300-50M"},
             {"RMF\n", "00000005.000000"},
             {"RMN\n", "0"},
             {"WMF1000.000000\n", ""},
             {"RMF\n", "00001000.000000"}},
            "fy6300 B 50 MHz told, by unit");
        row("FY8300S", "feeltech", 1'000'000'000,
            {{"UMO\n", "FY8300S-20M"},
             {"RMN\n", "0"},
             {"WMF1000.000000\n", ""},
             {"RMF\n", "00001000.000000"}},
            "fy8300 B 20 MHz told, by unit");
        row("FY6600 of 15 MHz", "feeltech", 1'000'000'000,
            {{"UMO\n", "FY6600-15M"},
             {"RMN\n", "0"},
             {"WMF1000.000000\n", ""},
             {"RMF\n", "00000000.001000"},
             {"WMF00001000000000\n", ""},
             {"RMF\n", "00001000.000000"}},
            "fy6600 A 15 MHz told, by unit");
        // With no maximum in the name the model still gets 60 MHz, but the conclusion says assumed
        // and not told.
        row("FY6800 without a maximum in its name", "feeltech", 1'000'000'000,
            {{"UMO\n", "FY6800"},
             {"RMN\n", "0"},
             {"WMF1000.000000\n", ""},
             {"RMF\n", "00000000.001000"},
             {"WMF00001000000000\n", ""},
             {"RMF\n", "00001000.000000"}},
            "fy6800 A 60 MHz assumed, by unit");
        // A named model leaves out the question for it, yet the frequency format is still probed.
        row("named FY6800: no UMO", "feeltech:fy6800", 1'000'000'000,
            {{"RMN\n", "0"},
             {"WMF1000.000000\n", ""},
             {"RMF\n", "00000000.001000"},
             {"WMF00001000000000\n", ""},
             {"RMF\n", "00001000.000000"}},
            "fy6800 A 60 MHz assumed, named");
        row("UMO unanswered once, then answered", "feeltech", 1'000'000'000,
            {{"UMO\n", none},
             {"UMO\n", "FY6900-60M"},
             {"RMN\n", "0"},
             {"WMF1000.000000\n", ""},
             {"RMF\n", "00001000.000000"}},
            "fy6900 B 60 MHz told, by unit");
        // A silent question is sent three times in all before it counts as no answer.
        row("FeelTech silent", "feeltech", -1, {{"UMO\n", none}, {"UMO\n", none}, {"UMO\n", none}},
            "no answer");
        // Unlike a silence, an unreadable reply ends it at once: there is no second UMO.
        row("FeelTech garbage", "feeltech", -1, {{"UMO\n", "\x80\x81"}}, "no answer");
        row("FeelTech an acknowledgement for a model", "feeltech", -1, {{"UMO\n", ""}},
            "no answer");
        row("FeelTech of a model not known", "feeltech", -1, {{"UMO\n", "FY3200S"}},
            "unknown model FY3200S");
        // Readable text that names no known model is quoted in the conclusion, even when it is the
        // other family's acknowledgement.
        row("FeelTech a JDS's answer", "feeltech", -1, {{"UMO\n", ":ok"}}, "unknown model :ok");
        // A write is acknowledged by an empty line alone, so the text 1000 fails although it looks
        // like the value written.
        row("FeelTech a write not acknowledged", "feeltech", 1'000'000'000,
            {{"UMO\n", "FY6900-60M"}, {"RMN\n", "0"}, {"WMF1000.000000\n", "1000"}}, "no answer");
        row("FeelTech a write's silence is not sent again", "feeltech", 1'000'000'000,
            {{"UMO\n", "FY6900-60M"}, {"RMN\n", "0"}, {"WMF1000.000000\n", none}}, "no answer");
        // A read-back of 1 Hz is neither the 1000 Hz meant nor its millionth, 0.001 Hz, so the
        // second format is not tried.
        row("FeelTech neither format: another frequency", "feeltech", 1'000'000'000,
            {{"UMO\n", "FY6900-60M"},
             {"RMN\n", "0"},
             {"WMF1000.000000\n", ""},
             {"RMF\n", "00000001.000000"}},
            "no frequency format");
        // Here the millionth leads to the second format, but its read-back is still 0.001 Hz, and
        // there is no third to try.
        row("FeelTech neither format: the digits read back otherwise", "feeltech", 1'000'000'000,
            {{"UMO\n", "FY6900-60M"},
             {"RMN\n", "0"},
             {"WMF1000.000000\n", ""},
             {"RMF\n", "00000000.001000"},
             {"WMF00001000000000\n", ""},
             {"RMF\n", "00000000.001000"}},
            "no frequency format");
        row("FeelTech an output read garbled", "feeltech", 1'000'000'000,
            {{"UMO\n", "FY6900-60M"}, {"RMN\n", "x"}}, "no answer");

        // JDS: 00, 20, and on the shifted maps 10 and 13.
        row("JDS6600 60 MHz", "jds6600", -1,
            {{":r00=0.\r\n", ":r00=60."}, {":r20=0.\r\n", ":r20=1,0."}},
            "jds6600 - 60 MHz told, by unit, outputs 1,0");
        row("JDS6600 15 MHz", "jds6600", -1,
            {{":r00=0.\r\n", ":r00=15."}, {":r20=0.\r\n", ":r20=0,0."}},
            "jds6600 - 15 MHz told, by unit, outputs 0,0");
        // One number from register 20, where a JDS6600 gives its two outputs, tells the shifted
        // map. The outputs are then read from 10 and the frequency from 13, whose 100000 without
        // leading zeros decides for the Koolertron.
        row("80 MHz Koolertron: no padding", "jds6600", -1,
            {{":r00=0.\r\n", ":r00=80."},
             {":r20=0.\r\n", ":r20=500."},
             {":r10=0.\r\n", ":r10=0,1."},
             {":r13=0.\r\n", ":r13=100000,0."}},
            "koolertron80 - 80 MHz told, by no padding, outputs 0,1");
        // Three silences from register 00 do not end the identification; they cost the maximum,
        // which is then assumed. The twelve digits of 000001000000 are the padding that decides
        // for the PSG9080.
        row("PSG9080: zero padding, 00 silent", "jds6600", -1,
            {{":r00=0.\r\n", none},
             {":r00=0.\r\n", none},
             {":r00=0.\r\n", none},
             {":r20=0.\r\n", ":r20=05000."},
             {":r10=0.\r\n", ":r10=1,1."},
             {":r13=0.\r\n", ":r13=000001000000,0."}},
            "psg9080 - 80 MHz assumed, by zero padding, outputs 1,1");
        // A named model settles the map beforehand, so neither 20 nor 13 is asked.
        row("named PSG9080: its outputs at 10", "jds6600:psg9080", -1,
            {{":r00=0.\r\n", ":r00=80."}, {":r10=0.\r\n", ":r10=0,1."}},
            "psg9080 - 80 MHz told, named, outputs 0,1");
        row("named JDS6600, 00 silent: the row's maximum", "JDS6600:JDS6600", -1,
            {{":r00=0.\r\n", none},
             {":r00=0.\r\n", none},
             {":r00=0.\r\n", none},
             {":r20=0.\r\n", ":r20=1,1."}},
            "jds6600 - 60 MHz assumed, named, outputs 1,1");
        // Register 10 must give two outputs on the shifted map; the single 500 shows another map
        // than the named model's.
        row("named Koolertron answering as a JDS6600", "jds6600:koolertron80", -1,
            {{":r00=0.\r\n", ":r00=80."}, {":r10=0.\r\n", ":r10=500."}}, "no answer");
        row("JDS silent", "jds6600", -1,
            {{":r00=0.\r\n", none},
             {":r00=0.\r\n", none},
             {":r00=0.\r\n", none},
             {":r20=0.\r\n", none},
             {":r20=0.\r\n", none},
             {":r20=0.\r\n", none}},
            "no answer");
        // Register 20 answers well, but with no model named there is nothing to take the missing
        // maximum from. The same replies do for a named JDS6600, which falls back on 60 MHz.
        row("JDS map without its maximum", "jds6600", -1,
            {{":r00=0.\r\n", none},
             {":r00=0.\r\n", none},
             {":r00=0.\r\n", none},
             {":r20=0.\r\n", ":r20=1,1."}},
            "no answer");
        row("JDS a FeelTech's acknowledgement", "jds6600", -1, {{":r00=0.\r\n", ""}}, "no answer");
        // The reply must repeat the number of the register asked: 21 for 20 is refused although
        // its value reads well.
        row("JDS another register's reply", "jds6600", -1,
            {{":r00=0.\r\n", ":r00=60."}, {":r20=0.\r\n", ":r21=1,0."}}, "no answer");
        row("JDS shifted map's outputs garbled", "jds6600", -1,
            {{":r00=0.\r\n", ":r00=80."},
             {":r20=0.\r\n", ":r20=500."},
             {":r10=0.\r\n", ":r10=1,\x85."}},
            "no answer");
        row("JDS shifted map's frequency garbled", "jds6600", -1,
            {{":r00=0.\r\n", ":r00=80."},
             {":r20=0.\r\n", ":r20=500."},
             {":r10=0.\r\n", ":r10=1,1."},
             {":r13=0.\r\n", ":ok"}},
            "no answer");
    }

    void eachPathAsTheUnitAnswers()
    {
        QFETCH(QString, choice);
        QFETCH(qint64, wanted);
        QFETCH(Exchange, exchange);
        QFETCH(QString, conclusion);

        const auto chosen = readGeneratorChoice(choice.toStdString());
        QVERIFY(std::holds_alternative<GeneratorChoice>(chosen));
        const GeneratorChoice& generator = std::get<GeneratorChoice>(chosen);
        // The table's -1 becomes an empty optional, so 0 would still count as a wanted frequency.
        Identification identification(generator,
                                      wanted >= 0 ? std::optional(wanted) : std::nullopt);
        // Handed to misplacedWrite() with each command. It starts true for a named model and
        // otherwise turns true once a UMO has been answered, so a command is judged by what was
        // known when it was sent.
        bool modelKnown = generator.named != nullptr;
        for (const auto& [expected, reply] : exchange) {
            // The pointer leads into the identification's own step, so it is used up before
            // replied() or timedOut() moves on to the next one.
            const auto* sending = std::get_if<SendCommand>(&identification.step());
            QVERIFY2(sending, qPrintable(summary(identification.step())));
            QCOMPARE(QByteArray::fromStdString(sending->command.bytes), expected);
            const QString misplaced = misplacedWrite(sending->command, modelKnown);
            QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
            if (reply == kTimeout) {
                identification.timedOut();
                continue;
            }
            modelKnown = modelKnown || expected == "UMO\n";
            identification.replied(reply.toStdString());
        }
        // Also catches an identification that would go on sending after the script's last reply.
        QCOMPARE(summary(identification.step()), conclusion);
    }

    void aFinishedIdentificationTakesNoMoreReplies()
    {
        // The unreadable reply ends the identification. The good model name and the timeout after
        // it must leave the first conclusion as it was.
        Identification identification(GeneratorChoice{GeneratorFamily::FeelTech});
        identification.replied("\x80");
        const QString failed = summary(identification.step());
        identification.replied("FY6900-60M");
        identification.timedOut();
        QCOMPARE(summary(identification.step()), failed);
    }

    void choicesAreReadInEitherCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");

        QTest::newRow("a family") << "feeltech"
                                  << "feeltech";
        QTest::newRow("a family in capitals") << "JDS6600"
                                              << "jds6600";
        QTest::newRow("a model named") << "jds6600:psg9080"
                                       << "jds6600:psg9080";
        QTest::newRow("a model in capitals") << "FeelTech:FY6900-100M"
                                             << "feeltech:fy6900-100m";
        QTest::newRow("the DDS is no generator family") << "dds"
                                                        << "unknown family";
        QTest::newRow("a model of the other family") << "feeltech:psg9080"
                                                     << "unknown model";
        // The colon announces a model, so an empty one after it is a mistake and does not fall
        // back on the family alone.
        QTest::newRow("no model after the colon") << "jds6600:"
                                                  << "unknown model";
        QTest::newRow("nothing") << ""
                                 << "unknown family";
    }

    void choicesAreReadInEitherCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, read);
        const auto chosen = readGeneratorChoice(text.toStdString());
        QString found;
        if (const auto* choice = std::get_if<GeneratorChoice>(&chosen)) {
            found = QString::fromLatin1(familyName(choice->family).data());
            // Null when the text gave just a family; the rebuilt text then has no colon.
            if (choice->named) {
                found += QLatin1Char(':') + QString::fromLatin1(choice->named->name.data(),
                                                                choice->named->name.size());
            }
        } else {
            found = std::get<ChoiceMistake>(chosen) == ChoiceMistake::UnknownFamily
                        ? QStringLiteral("unknown family")
                        : QStringLiteral("unknown model");
        }
        QCOMPARE(found, read);
    }
};

ORLEND_TEST_GUILESS_MAIN(IdentificationTest)
#include "tst_identification.moc"
