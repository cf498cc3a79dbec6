/*
 * Feeds argument lists to parseCommandLine and checks what comes back: either a UsageError with
 * its message or an Invocation, whose fields are flattened to one line of text so that a table row
 * can state the whole expectation. Rows come from the _data slots, and the slot of the same name
 * runs once for each of them. Other slots check the help text, the port listing and SetCommand,
 * the last run against a FakeSerialPort that records what is written to it. The language is state
 * shared by the whole process, and most expected messages are Japanese, so a slot that switches to
 * English relies on cleanup() to switch back.
 */
#include "CommandLine.h"
#include "FakeSerialPort.h"
#include "Language.h"
#include "PortList.h"
#include "ServerTable.h"
#include "SetCommand.h"
#include "SynthesizerLine.h"
#include "SynthesizerSetup.h"
#include "TestSuite.h"
#include "Translations.h"

#include <QFileInfo>
#include <QTest>

#include <QTextStream>
#include <functional>

namespace {

// A row of arguments after the program's name.
void row(const char* name, QStringList arguments, const char* expected)
{
    // The parser expects the program's name first and does not read it as an argument. Rows made
    // here already carry it, so their test slots pass the list on unchanged; slots whose rows are
    // made with QTest::newRow or QTest::addRow prepend "orlend" themselves. Doing both would leave
    // a stray argument.
    arguments.prepend(QStringLiteral("orlend"));
    // The values are streamed in the order the columns were added, so a slot using row() must
    // declare exactly two columns, a QStringList and then a QString.
    QTest::newRow(name) << arguments << QString::fromUtf8(expected);
}

// What the arguments gave: "usage" when refused, otherwise what describe
// makes of the invocation, joined by "|".
QString readBack(const QStringList& arguments,
                 const std::function<QStringList(const Invocation&)>& describe)
{
    // The result is a variant, either a refusal or an invocation, so describe is called only with
    // arguments that were accepted.
    const auto parsed = parseCommandLine(arguments, serverOptions());
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        // A refusal must explain itself: one with an empty message gives a text that no row
        // expects, so the row fails although the arguments were refused as they should be.
        return usage->message.isEmpty() ? QStringLiteral("usage without a message")
                                        : QStringLiteral("usage");
    }
    // The fields are compared by position, so describe must list them in the order given in the
    // comment on the "expected" column.
    return describe(std::get<Invocation>(parsed)).join(QLatin1Char('|'));
}

// Turns a mode into the word the rows use for it.
QString modeName(Invocation::Mode mode)
{
    // The enumerator's value is the index, so the names must stand in the order in which
    // Invocation::Mode declares its modes, and a mode added there needs its name at the same place
    // here. With "set" third, for example, the mode whose value is 2 reads as "set".
    static const char* names[] = {"window", "list",   "set",   "memory", "list-memories",
                                  "import", "export", "sweep", "help",   "version"};
    return QString::fromLatin1(names[static_cast<int>(mode)]);
}

} // namespace

// Qt Test finds the tests by their private slots: a slot ending in _data fills the table for the
// slot named without that ending, and is not a test itself. Renaming one of a pair without the
// other leaves the test without its rows.
class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each row, also after one that failed halfway. Without it, a row that chose
    // English would leave the later rows comparing English messages with Japanese text.
    void cleanup() { useLanguage(Language::Japanese, {}); }

    void optionsAreReadOrRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // "usage": refused (exit 2); otherwise mode|port|frequency|listen|window
        QTest::addColumn<QString>("expected");

        // A "-" means that the option was not given. The last column stays "window" in rows such
        // as --list-ports too, because it shows the invocation's window flag, which only
        // --no-window turns to "none" here.
        row("nothing: the window on the remembered port", {}, "window|-|-|-|window");
        row("--port", {"--port", "/dev/ttyUSB0"}, "window|/dev/ttyUSB0|-|-|window");
        row("-p", {"-p", "/dev/pts/3"}, "window|/dev/pts/3|-|-|window");
        row("--port=", {"--port=COM7"}, "window|COM7|-|-|window");
        row("--list-ports", {"--list-ports"}, "list|-|-|-|window");
        row("--set with --port", {"--set", "7.074M", "--port", "/dev/ttyUSB0"},
            "set|/dev/ttyUSB0|7.074M|-|window");
        // The empty field between the two bars differs from "-": --listen was given but without an
        // address, so it is in serverOptions with an empty value. A parser that left it out would
        // give "window|-|-|-|window" and fail.
        row("--listen alone", {"--listen"}, "window|-|-||window");
        row("--listen PORT", {"--listen", "4533"}, "window|-|-|4533|window");
        row("--listen ADDR:PORT, no window", {"--listen", "0.0.0.0:4532", "--no-window"},
            "window|-|-|0.0.0.0:4532|none");
        // The address of --listen is optional, so the parser must not take the option after it as
        // that address: --port keeps its own value and listen stays empty.
        row("--listen then another option", {"--listen", "--port", "/dev/pts/1"},
            "window|/dev/pts/1|-||window");
        row("--help", {"--help"}, "help|-|-|-|window");
        row("--version", {"--version"}, "version|-|-|-|window");
        row("unknown option", {"--frobnicate"}, "usage");
        row("missing port", {"--port"}, "usage");
        row("empty port", {"--port="}, "usage");
        row("missing frequency", {"--set"}, "usage");
        row("a stray argument", {"7074000"}, "usage");
        row("--no-window without --listen", {"--no-window"}, "usage");
        row("--list-ports and --set", {"--list-ports", "--set", "1"}, "usage");
        row("--set and --listen", {"--set", "1", "--listen"}, "usage");
    }

    void optionsAreReadOrRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(readBack(arguments,
                          [](const Invocation& invocation) {
                              // The port is an optional, so its absence is seen directly. The
                              // frequency is a plain string, where empty stands for not given. The
                              // listen value falls back to "-" only when the key is missing, which
                              // keeps a bare --listen apart from none.
                              return QStringList{modeName(invocation.mode),
                                                 invocation.port.value_or(QStringLiteral("-")),
                                                 invocation.frequency.isEmpty()
                                                     ? QStringLiteral("-")
                                                     : invocation.frequency,
                                                 invocation.serverOptions.value(
                                                     QStringLiteral("listen"), QStringLiteral("-")),
                                                 invocation.window ? QStringLiteral("window")
                                                                   : QStringLiteral("none")};
                          }),
                 expected);
    }

    // The sweep's fields are shown for every mode, so rows without a sweep end in the defaults: no
    // frequencies, a dwell of 100000 µs (100 ms) and one pass. Changing a default in SweepSettings
    // therefore changes nearly every accepted row here.
    void memoriesAndSweepsAreReadOrRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // "usage", or mode|name or file|start|stop|step|dwell µs|repeat
        QTest::addColumn<QString>("expected");

        row("--memory", {"--memory", "FT8, 40m"}, "memory|FT8, 40m|0|0|0|100000|1");
        row("--list-memories", {"--list-memories"}, "list-memories||0|0|0|100000|1");
        row("--import-memories", {"--import-memories", "a.csv"}, "import|a.csv|0|0|0|100000|1");
        row("--export-memories to stdout", {"--export-memories", "-"}, "export|-|0|0|0|100000|1");
        row("--sweep with its defaults", {"--sweep", "1M", "1.01M", "1k"},
            "sweep||1000000|1010000|1000|100000|1");
        // The stop may lie below the start while the step is still written without a sign. 7.2M
        // becomes 7200000 Hz, 10ms becomes 10000 µs, and a repeat of 0 is kept as 0, which stands
        // for no end.
        row("--sweep downwards, dwell in ms, repeating for ever",
            {"--sweep", "7.2M", "7M", "500", "--dwell", "10ms", "--repeat", "0"},
            "sweep||7200000|7000000|500|10000|0");
        row("--dwell in seconds", {"--sweep", "1", "2", "1", "--dwell", "0.5s"},
            "sweep||1|2|1|500000|1");
        // A dwell without a unit is in milliseconds, not in the microseconds it is stored in: 20
        // gives 20000.
        row("--dwell a bare number of ms", {"--sweep", "1", "2", "1", "--dwell", "20"},
            "sweep||1|2|1|20000|1");
        row("--sweep short of a frequency", {"--sweep", "1M", "2M"}, "usage");
        row("--sweep with a zero step", {"--sweep", "1M", "2M", "0"}, "usage");
        row("--sweep with a word", {"--sweep", "1M", "two", "1k"}, "usage");
        row("--dwell negative", {"--sweep", "1", "2", "1", "--dwell", "-5ms"}, "usage");
        // One second past the limit of 3600 s, so this row pins the limit from above.
        row("--dwell beyond an hour", {"--sweep", "1", "2", "1", "--dwell", "3601s"}, "usage");
        row("--repeat negative", {"--sweep", "1", "2", "1", "--repeat", "-1"}, "usage");
        row("--dwell without --sweep", {"--dwell", "10ms"}, "usage");
        row("--memory and --set", {"--memory", "a", "--set", "1"}, "usage");
        row("--sweep and --listen", {"--sweep", "1", "2", "1", "--listen"}, "usage");
        row("stray arguments without --sweep", {"--memory", "a", "b"}, "usage");
        row("--sweep with an option after it", {"--sweep", "1M", "2M", "1k", "--repeat", "2"},
            "sweep||1000000|2000000|1000|100000|2");
        // The port is not among the fields compared here. The row shows that the three frequencies
        // are still gathered when another option with its value stands before --sweep.
        row("--sweep after the port", {"--port", "/dev/pts/1", "--sweep", "1M", "2M", "1k"},
            "sweep||1000000|2000000|1000|100000|1");
    }

    // A server's option beside a run that ends by itself would be dropped
    // without a word: refused, naming the run and the servers' options.
    void serverOptionsAreRefusedBesideARunThatEnds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Seven runs with four options each give 28 rows. The run's own option must be the first
        // element of its list and the server's option is appended last, since the test looks for
        // exactly these two in the message. Being last also leaves --listen nothing to take as its
        // address.
        const QList<QStringList> runs = {{"--list-ports"},
                                         {"--set", "1M"},
                                         {"--memory", "a"},
                                         {"--list-memories"},
                                         {"--import-memories", "a.csv"},
                                         {"--export-memories", "-"},
                                         {"--sweep", "1M", "2M", "1k"}};
        for (const QStringList& run : runs) {
            for (const char* server :
                 {"--listen", "--scpi", "--vxi11", "--vxi11-alternate-ports"}) {
                QTest::addRow("%s %s", qPrintable(run.constFirst()), server)
                    << run + QStringList{QString::fromLatin1(server)};
            }
        }
    }

    void serverOptionsAreRefusedBesideARunThatEnds()
    {
        QFETCH(QStringList, arguments);
        const auto parsed = parseCommandLine(QStringList{"orlend"} + arguments, serverOptions());
        QVERIFY2(std::holds_alternative<UsageError>(parsed), "accepted");
        const QString message = std::get<UsageError>(parsed).message;
        QVERIFY2(message.contains(arguments.constFirst()), qPrintable(message));
        QVERIFY2(message.contains(arguments.constLast()), qPrintable(message));
    }

    void alternatePortsGoWithVxi11_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // "usage": refused; otherwise mode|vxi11 address|alternating|window
        QTest::addColumn<QString>("expected");

        // With the window open the setting is accepted without --vxi11, because the server can
        // still be turned on from the menu. Without a window nothing could turn it on later, so
        // --vxi11 itself is required and another server such as --listen does not do.
        row("in the window, for its menu", {"--vxi11-alternate-ports"},
            "window|-|alternate|window");
        row("with --vxi11 in the window", {"--vxi11", "--vxi11-alternate-ports"},
            "window||alternate|window");
        row("with --vxi11, no window",
            {"--vxi11", "0.0.0.0", "--vxi11-alternate-ports", "--no-window"},
            "window|0.0.0.0|alternate|none");
        row("no window, another server alone",
            {"--listen", "--vxi11-alternate-ports", "--no-window"}, "usage");
        row("no window, no server", {"--vxi11-alternate-ports", "--no-window"}, "usage");
        row("not given", {"--vxi11", "--no-window"}, "window||one port|none");
    }

    void alternatePortsGoWithVxi11()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(readBack(arguments,
                          [](const Invocation& invocation) {
                              // The alternating ports are a plain flag with no value to show, so
                              // only the presence of the key counts. For vxi11 the value is shown,
                              // empty when the option came without an address.
                              return QStringList{modeName(invocation.mode),
                                                 invocation.serverOptions.value(
                                                     QStringLiteral("vxi11"), QStringLiteral("-")),
                                                 invocation.serverOptions.contains(
                                                     QStringLiteral("vxi11-alternate-ports"))
                                                     ? QStringLiteral("alternate")
                                                     : QStringLiteral("one port"),
                                                 invocation.window ? QStringLiteral("window")
                                                                   : QStringLiteral("none")};
                          }),
                 expected);
    }

    // A mistake is named as the user wrote it, not as the parser saw it.
    void aMistakeIsNamedAsTheUserWroteIt_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        // The named text is only a part of the message, chosen so that it shows both the option
        // and the kind of mistake. The rest of the wording may change without touching these rows.
        QTest::newRow("an option given twice")
            << QStringList{"--set", "1M", "--set", "2M"} << "--set が2回";
        // Here --port must not be swallowed as the frequency. That would leave /dev/pts/1 over as
        // a stray argument, and the message would complain about the wrong thing.
        QTest::newRow("an option's value is the next option")
            << QStringList{"--set", "--port", "/dev/pts/1"} << "--set の後に値がありません";
        QTest::newRow("a value left out at the end") << QStringList{"--port"} << "--port";
        // An argument starting with a dash looks like an option, yet in the place of a step it has
        // to be reported as a frequency, quoted whole as "-1k".
        QTest::newRow("a negative step")
            << QStringList{"--sweep", "1M", "2M", "-1k"} << "「-1k」は周波数";
        // The short and the long spelling count as one option, so giving each once is already
        // twice, and the message uses the long name.
        QTest::newRow("a port given twice")
            << QStringList{"-p", "/dev/ttyUSB0", "--port", "/dev/ttyUSB1"} << "--port が2回";
    }

    void aMistakeIsNamedAsTheUserWroteIt()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        const auto parsed = parseCommandLine(QStringList{"orlend"} + arguments, serverOptions());
        QVERIFY(std::holds_alternative<UsageError>(parsed));
        const QString message = std::get<UsageError>(parsed).message;
        QVERIFY2(message.contains(named), qPrintable(message));
    }

    void memoriesAndSweepsAreReadOrRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(readBack(arguments,
                          [](const Invocation& invocation) {
                              const SweepSettings& sweep = invocation.sweep;
                              // The name and the file share one column, the name winning when it
                              // is set. That is enough because each mode tested here uses at most
                              // one of them; a sweep uses neither and leaves the column empty.
                              return QStringList{modeName(invocation.mode),
                                                 invocation.memoryName.isEmpty()
                                                     ? invocation.memoryFile
                                                     : invocation.memoryName,
                                                 QString::number(sweep.startHz),
                                                 QString::number(sweep.stopHz),
                                                 QString::number(sweep.stepHz),
                                                 QString::number(sweep.dwell.count()),
                                                 QString::number(sweep.repeat)};
                          }),
                 expected);
    }

    // The ppm value is held as a whole number of thousandths, so -3.125 reads back as -3125 and no
    // rounding enters the comparison. Each limit has a row on it and a row just past it: -1000
    // gives -1000000 while 1000.001 is refused, an offset of 16777215 passes while 16777216 does
    // not, and a multiplier may run from 1 to 64.
    void theSetupOfARunIsReadOrRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // "usage": refused; otherwise ppm thousandths|offset|multiplier ("-": not given)
        QTest::addColumn<QString>("expected");

        row("none", {}, "-|-|-");
        row("--ppm", {"--ppm", "20"}, "20000|-|-");
        row("--ppm to the thousandth", {"--ppm=-3.125"}, "-3125|-|-");
        row("--ppm at its limit", {"--ppm", "-1000"}, "-1000000|-|-");
        row("--ppm beyond its limit", {"--ppm", "1000.001"}, "usage");
        // 1.0005 would be 1000.5 thousandths. It is refused rather than rounded, so the user is
        // not given a correction other than the one typed.
        row("--ppm finer than a thousandth", {"--ppm", "1.0005"}, "usage");
        row("--ppm not a number", {"--ppm", "x"}, "usage");
        row("--offset with a unit", {"--offset", "9M"}, "-|9000000|-");
        // Unlike an unknown option, a value with a leading dash must be accepted here even as an
        // argument of its own, without the "=" form.
        row("--offset negative", {"--offset", "-9M"}, "-|-9000000|-");
        row("--offset with a fraction of a unit", {"--offset=9.0M"}, "-|9000000|-");
        row("--offset in kHz", {"--offset", "-455k"}, "-|-455000|-");
        row("--offset at its limit", {"--offset", "16777215"}, "-|16777215|-");
        row("--offset beyond", {"--offset", "16777216"}, "usage");
        row("--offset not whole hertz", {"--offset", "1.5"}, "usage");
        row("--multiplier", {"--multiplier", "4"}, "-|-|4");
        row("--multiplier 64", {"--multiplier", "64"}, "-|-|64");
        row("--multiplier 0", {"--multiplier", "0"}, "usage");
        row("--multiplier 65", {"--multiplier", "65"}, "usage");
        row("all three with --set",
            {"--set", "7M", "--ppm", "1", "--offset", "1k", "--multiplier", "2"}, "1000|1000|2");
    }

    void theSetupOfARunIsReadOrRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        // Generic because the three optionals need not hold the same type. It tests whether a
        // value is present, not whether it is zero, so an explicit 0 would read "0" and not "-".
        const auto shown = [](const auto& value) {
            return value ? QString::number(*value) : QStringLiteral("-");
        };
        QCOMPARE(readBack(arguments,
                          [&](const Invocation& invocation) {
                              return QStringList{shown(invocation.ppmThousandths),
                                                 shown(invocation.offsetHz),
                                                 shown(invocation.multiplier)};
                          }),
                 expected);
    }

    void theGeneratorOfARunIsReadOrRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // "usage": refused; "-": not given; else the choice as written again.
        QTest::addColumn<QString>("expected");

        // The choice is compared after being written out again, which also pins its spelling: any
        // mix of case comes back in lower case, so FeelTech gives "feeltech". A model counts only
        // after its own family and a colon; alone, under the other family or after "dds" it is
        // refused.
        row("none", {}, "-");
        row("the DDS", {"--generator", "dds"}, "dds");
        row("in either case", {"--generator=FeelTech"}, "feeltech");
        row("a family", {"--generator", "jds6600", "--set", "1k"}, "jds6600");
        row("a model named", {"--generator", "jds6600:psg9080"}, "jds6600:psg9080");
        row("the 100 MHz FY6900", {"--generator", "feeltech:FY6900-100M"}, "feeltech:fy6900-100m");
        row("a model alone", {"--generator", "fy6900"}, "usage");
        row("a model of the other family", {"--generator", "feeltech:psg9080"}, "usage");
        row("the DDS with a model", {"--generator", "dds:fy6900"}, "usage");
        row("nothing", {"--generator", ""}, "usage");
    }

    void theGeneratorOfARunIsReadOrRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(readBack(arguments,
                          [](const Invocation& invocation) {
                              return QStringList{invocation.generator
                                                     ? QString::fromStdString(
                                                           lineChoiceText(*invocation.generator))
                                                     : QStringLiteral("-")};
                          }),
                 expected);
    }

    // A refusal states the limit the program applies, whatever it is.
    void aRefusedSetupStatesItsLimit_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("limit");
        // The expected limits are computed from the program's constants, so a changed constant
        // needs no change here unless the refused argument comes within the new limit. With
        // 1000000 thousandths the text looked for is "1000".
        QTest::newRow("--ppm") << QStringList{"--ppm", "1000.001"}
                               << QString::number(kLargestPpmThousandths / 1000);
        // Six decimals keep every hertz of the limit: 16777215 becomes "16.777215M". The default
        // format of QString::number keeps six significant digits and would give 16.7772.
        QTest::newRow("--offset") << QStringList{"--offset", "16777216"}
                                  << QString::number(kLargestOffsetHz / 1e6, 'f', 6) + "M";
        QTest::newRow("--multiplier")
            << QStringList{"--multiplier", "65"} << QString::number(kLargestMultiplier);
    }

    void aRefusedSetupStatesItsLimit()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, limit);
        const auto parsed = parseCommandLine(QStringList{"orlend"} + arguments, serverOptions());
        const QString message = std::get<UsageError>(parsed).message;
        // The spaces around the limit matter. The message also repeats the refused argument, and
        // "1000.001" contains "1000", so without them the --ppm row could pass on the echo alone,
        // with no limit stated.
        QVERIFY2(message.contains(QStringLiteral(" %1 ").arg(limit)), qPrintable(message));
        QVERIFY2(message.contains(arguments.last()), qPrintable(message));
    }

    // Laid out for a terminal of 80 columns, a Japanese character two of
    // them, and never broken between a number and its counter.
    // What may not stand beside the servers' options names them all, in
    // either language.
    void serverCombinationsAreToldInEitherLanguage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("told");
        // Each list is used twice, once per language, and the whole message is compared,
        // punctuation included. The lists of options in these texts grow with the server table, so
        // a server added there changes the expected text here too.
        const QStringList noServer{"--no-window"};
        const QStringList besideSet{"--set", "1M", "--listen"};
        const QStringList settingAlone{"--listen", "--vxi11-alternate-ports", "--no-window"};
        QTest::newRow("no window, no server, ja")
            << noServer << false
            << QString::fromUtf8("--no-window は --listen、--scpi や --vxi11 とともに使います。");
        QTest::newRow("no window, no server, en")
            << noServer << true
            << QStringLiteral("--no-window goes with --listen, --scpi or --vxi11.");
        QTest::newRow("beside --set, ja")
            << besideSet << false
            << QString::fromUtf8("--listen、--scpi、--vxi11、--vxi11-alternate-ports と "
                                 "--no-window は、--set とともには使えません。");
        QTest::newRow("beside --set, en")
            << besideSet << true
            << QStringLiteral("--listen, --scpi, --vxi11, --vxi11-alternate-ports and --no-window "
                              "cannot be used with --set.");
        QTest::newRow("a server's setting without it, ja")
            << settingAlone << false
            << QString::fromUtf8(
                   "--no-window では、--vxi11-alternate-ports は --vxi11 とともに使います。");
        QTest::newRow("a server's setting without it, en")
            << settingAlone << true
            << QStringLiteral("With --no-window, --vxi11-alternate-ports goes with --vxi11.");
    }

    void serverCombinationsAreToldInEitherLanguage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, english);
        QFETCH(QString, told);
        // Only English is loaded from the translations folder. The Japanese rows run in the
        // language that cleanup() sets after each row.
        if (english) {
            QVERIFY(useLanguage(Language::English, {QStringLiteral(ORLEND_TRANSLATIONS_DIR)}));
        }
        const auto parsed = parseCommandLine(QStringList{"orlend"} + arguments, serverOptions());
        QVERIFY2(std::holds_alternative<UsageError>(parsed), "accepted");
        QCOMPARE(std::get<UsageError>(parsed).message, told);
    }

    void theHelpFitsATerminalInEitherLanguage_data()
    {
        QTest::addColumn<bool>("english");
        // A phrase that line breaking must leave on one line. It is searched for in the whole
        // help, so a newline put anywhere inside it, for instance between the 2 and its counter,
        // makes the search fail.
        QTest::addColumn<QString>("keptWhole");
        QTest::newRow("Japanese") << false << QString::fromUtf8("を 2 つのポート");
        QTest::newRow("English") << true << QStringLiteral("on two ports,");
    }

    void theHelpFitsATerminalInEitherLanguage()
    {
        QFETCH(bool, english);
        QFETCH(QString, keptWhole);
        if (english) {
            QVERIFY(useLanguage(Language::English, {QStringLiteral(ORLEND_TRANSLATIONS_DIR)}));
        }
        const QString help = commandLineHelp(serverOptions());
        QVERIFY(help.contains(QStringLiteral("--vxi11-alternate-ports")));
        // The program named by its file, whatever folder it was started from.
        const QString usage = help.section(QLatin1Char('\n'), 0, 0);
        // The space on each side makes sure the file name stands alone: a name preceded by a
        // folder would have a separator before it instead of the space.
        QVERIFY2(usage.contains(QLatin1Char(' ') +
                                QFileInfo(QCoreApplication::applicationFilePath()).fileName() +
                                QLatin1Char(' ')),
                 qPrintable(usage));
        QVERIFY2(!usage.contains(QLatin1Char('/')) && !usage.contains(QLatin1Char('\\')),
                 qPrintable(usage));
        for (const QString& line : help.split(QLatin1Char('\n'))) {
            // Width is counted in terminal columns, not characters. A line of 39 kana and one
            // Latin letter takes 79 columns and passes; 40 kana take 80 and fail. The limit of 79
            // leaves the last column of an 80-column terminal free.
            qsizetype columns = 0;
            for (const QChar c : line) {
                columns += c.unicode() >= 0x3000 ? 2 : 1; // kana, kanji, full-width forms
            }
            QVERIFY2(columns <= 79, qPrintable(line));
        }
        QVERIFY2(help.contains(keptWhole), qPrintable(help));
    }

    void unknownOptionsAreNamed()
    {
        const auto parsed =
            parseCommandLine({QStringLiteral("orlend"), QStringLiteral("--frob")}, serverOptions());
        QVERIFY(std::get<UsageError>(parsed).message.contains(QStringLiteral("frob")));
    }

    void portsAreListedOnePerLine()
    {
        // One port has every field filled and the other only a device and a description, to show
        // that a missing field becomes "-" and keeps its place. Each line thus has seven
        // tab-separated fields, and scripts can rely on their positions.
        PortInfo usb;
        usb.device = "/dev/ttyUSB0";
        usb.description = "FT232R USB UART";
        usb.manufacturer = "FTDI";
        usb.serialNumber = "A10K1234";
        usb.vendorId = 0x0403;
        usb.productId = 0x6001;
        usb.stableName = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0";
        PortInfo uart;
        uart.device = "/dev/ttyS0";
        uart.description = "serial";

        // Stands in for the remembered setups, looked up by port. The setup -3125, -9000000, 4 is
        // printed as "ppm=-3.125 offset=-9000000 multiplier=4", while a default one is printed as
        // "-".
        const auto setupOf = [](const PortInfo& port) {
            return port.device == "/dev/ttyUSB0" ? SynthesizerSetup{-3125, -9000000, 4}
                                                 : SynthesizerSetup{};
        };
        QCOMPARE(formatPortList({usb, uart}, setupOf),
                 QStringLiteral("/dev/ttyUSB0\tFT232R USB UART\tFTDI\tA10K1234\t0403:6001\t"
                                "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K1234-if00-port0\t"
                                "ppm=-3.125 offset=-9000000 multiplier=4\n"
                                "/dev/ttyS0\tserial\t-\t-\t-\t-\t-\n"));
        // No ports give no text at all, not even an empty line.
        QCOMPARE(formatPortList({}, setupOf), QString());
    }

    void setCommandSendsOneFrameAndTellsScriptsWhatHappened_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<bool>("portFails");
        QTest::addColumn<bool>("lineStalls");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        // The status is what a script sees: 0 when the frame was sent, 1 when the frequency was
        // refused and 3 when the port failed. An empty message means that nothing at all may be
        // written to the error stream.
        QTest::newRow("sent") << "7.074M" << false << false << 0 << "";
        QTest::newRow("full-width, as the window's fields take it")
            << "７．０７４Ｍ" << false << false << 0 << "";
        QTest::newRow("not a number")
            << "seven" << false << false << 1 << "周波数「seven」は数値ではありません。";
        QTest::newRow("out of range")
            << "17M" << false << false << 1 << "16.777216Hz以上は設定できません！";
        QTest::newRow("port failure")
            << "7074k" << true << false << 3 << "シリアルポート /dev/ttyUSB9 が見つかりません。";
        QTest::newRow("a line that takes nothing")
            << "7074k" << false << true << 3
            << "シリアルポート /dev/ttyUSB9 がデータを受け取りません。";
    }

    void setCommandSendsOneFrameAndTellsScriptsWhatHappened()
    {
        QFETCH(QString, frequency);
        QFETCH(bool, portFails);
        QFETCH(bool, lineStalls);
        QFETCH(int, status);
        QFETCH(QString, message);

        // The line takes ownership of the fake through the unique_ptr. The plain pointer is kept
        // only to set the fake up and read it afterwards, and is valid as long as line lives.
        auto* fake = new FakeSerialPort;
        SynthesizerLine line{std::unique_ptr<SerialPort>(fake)};
        FakeSerialPort& port = *fake;
        port.setDevice("/dev/ttyUSB9");
        // A stalled line needs both settings: it takes no data, and what was written stays held in
        // the output.
        port.lineTakesData = !lineStalls;
        port.holdsOutput = lineStalls;
        if (portFails) {
            port.nextOpenFailure =
                PortFailure{PortFailure::Kind::NotFound, "/dev/ttyUSB9", "No such file"};
        }
        QString errors;
        QTextStream stream(&errors);
        SetCommand command(line.pacer(), frequency, stream);
        QCOMPARE(runToEnd(command, line), status);
        stream.flush();
        // Only the start is compared, since further detail may follow the message. On success the
        // stream must have stayed empty.
        QVERIFY2(message.isEmpty() ? errors.isEmpty() : errors.startsWith(message),
                 qPrintable(errors));
        // The stalled row belongs here although its status is 3, because the frame was handed to
        // the port before the stall showed. The length 8 is needed because the frame contains zero
        // bytes, at which a plain C string would end. All rows that come here ask for 7.074 MHz in
        // some spelling, so one frame serves them all; a row with another frequency would need its
        // own.
        if (status == 0 || lineStalls) {
            // Written, then closed once it has left, or dropped first.
            QCOMPARE(port.output(), std::string("\x07\x0C\x00\x0D\x00\x0F\x0B\x06", 8));
            const std::vector<std::string>& calls = port.calls();
            QCOMPARE(calls.back(), std::string("PortOpen=false"));
            // Comparing with lineStalls checks both directions: a stalled line must discard its
            // output just before closing, and a working one must not, as that could cut off a
            // frame still leaving.
            QCOMPARE(calls.end()[-2] == "Discard", lineStalls);
        } else {
            // A refused frequency and a port that does not open must both leave the port without a
            // single byte written.
            QVERIFY(port.output().empty());
        }
    }
};

ORLEND_TEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
