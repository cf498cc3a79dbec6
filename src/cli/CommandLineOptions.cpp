// The command line's options, one row each: names, value, help, when it is
// read and how.
#include "CommandLineOptions.h"

#include "ModelTable.h"
#include "SynthesizerSetup.h"
#include "Translations.h"
#include "Utf8Text.h"

#include <QCommandLineParser>

#include <cstdlib>
#include <string_view>

namespace {

using Mode = Invocation::Mode;
using Problem = std::optional<QString>;

// A number as the command line reads it: full-width digits, as an input
// method types them, count as their ASCII forms, as in the window's fields.
std::string numberText(const QString& value)
{
    // Only the text handed to a number reader is folded. The messages below quote the value as the
    // user typed it.
    return foldedWidth(value.toStdString());
}

// An action of a run without a window, with what it keeps of its value.
template <Mode mode>
Problem action(const QCommandLineParser&, const QString&, Invocation& invocation)
{
    // The mode is a template argument, so each instantiation is a plain function that a table row
    // can point to. For --help and --version parseCommandLine drops the result of this call, so a
    // reader in the Run phase has no way to report a problem.
    invocation.mode = mode;
    return std::nullopt;
}

// The field is a pointer to member fixed at compile time. Import and export both write memoryFile,
// which cannot clash: combinationProblem refuses two actions before any option of the Action phase
// is read.
template <Mode mode, QString Invocation::*field>
Problem actionOn(const QCommandLineParser&, const QString& value, Invocation& invocation)
{
    invocation.mode = mode;
    invocation.*field = value;
    return std::nullopt;
}

// The unnamed value is empty here, since --sweep is declared without one. Its three ends come as
// positional arguments, which prepared() has moved behind "--" so that an end such as "-1k" is not
// read as options.
Problem readSweep(const QCommandLineParser& parser, const QString&, Invocation& invocation)
{
    invocation.mode = Mode::Sweep;
    const QStringList ends = parser.positionalArguments();
    // parseCommandLine lets any number of positional arguments through once --sweep is set, so the
    // count is checked here. prepared() gathers at most three ends but passes a fourth on, so
    // "--sweep 1M 2M 1k 5" arrives with four and is refused, as two would be.
    if (ends.size() != 3) {
        return translate("CommandLine", "--sweep には START STOP STEP の3つの周波数が必要です"
                                        "（例: --sweep 1M 1.01M 1k）。");
    }
    const std::string texts[] = {numberText(ends[0]), numberText(ends[1]), numberText(ends[2])};
    if (const auto bad = readSweepFrequencies({texts[0], texts[1], texts[2]}, invocation.sweep)) {
        // The index returned counts in the order START, STOP, STEP, the same as in ends, so the
        // message shows the text as typed rather than the folded one.
        return translate("CommandLine",
                         "--sweep の「%1」は周波数（STEP は 1Hz 以上）ではありません。")
            .arg(ends[static_cast<qsizetype>(*bad)]);
    }
    return std::nullopt;
}

Problem readDwellOption(const QCommandLineParser&, const QString& value, Invocation& invocation)
{
    // The dwell is stored only once it has been read. Without --sweep this point is not reached,
    // as combinationProblem has already refused the option.
    const auto dwell = readDwell(numberText(value));
    if (!dwell) {
        return translate("CommandLine",
                         "--dwell の「%1」は時間（例: 10ms、0.5s、1 時間まで）ではありません。")
            .arg(value);
    }
    invocation.sweep.dwell = *dwell;
    return std::nullopt;
}

Problem readRepeat(const QCommandLineParser&, const QString& value, Invocation& invocation)
{
    bool isNumber = false;
    invocation.sweep.repeat = QString::fromStdString(numberText(value)).toInt(&isNumber);
    // toInt gives 0 for text it cannot read or a number too large for int, and 0 means repeating
    // until Ctrl+C, so isNumber must be tested too. The field may already hold a refused number
    // such as -1, but parseCommandLine then returns the error and not the invocation.
    if (!isNumber || invocation.sweep.repeat < 0) {
        return translate("CommandLine", "--repeat の「%1」は 0 以上の整数ではありません。")
            .arg(value);
    }
    return std::nullopt;
}

Problem readPort(const QCommandLineParser&, const QString& value, Invocation& invocation)
{
    // prepared() catches a --port with nothing after it; an empty value still gets here from
    // "--port=" or from a quoted empty argument.
    if (value.isEmpty()) {
        return translate("CommandLine", "--port に装置が指定されていません。");
    }
    invocation.port = value;
    return std::nullopt;
}

// Every model's name as --generator takes it: "feeltech:fy6900, …".
QString knownModels()
{
    QStringList names;
    for (const GeneratorModel& model : generatorModels()) {
        // The loop variable is a reference, so the choice points at the table's own row. Spelling
        // the names from the table makes a new model appear in the message by itself.
        names << QString::fromStdString(lineChoiceText(GeneratorChoice{model.family, &model}));
    }
    return names.join(QStringLiteral(", "));
}

Problem readGenerator(const QCommandLineParser&, const QString& value, Invocation& invocation)
{
    const auto choice = readLineChoice(value.toStdString());
    if (std::holds_alternative<ChoiceMistake>(choice)) {
        // Both texts go into one arg() call, which fills the places in a single pass: a "%2" typed
        // by the user stays as it is instead of being replaced by the list.
        return translate("CommandLine",
                         "--generator の「%1」は発振器の種類ではありません。"
                         "dds、feeltech、jds6600 か、次の機種のどれかを指定してください: %2")
            .arg(value, knownModels());
    }
    invocation.generator = std::get<LineChoice>(choice);
    return std::nullopt;
}

Problem readNoWindow(const QCommandLineParser&, const QString&, Invocation& invocation)
{
    // Whether a server is there to run without the window is judged later, in combinationProblem,
    // when the whole Setup phase has been read.
    invocation.window = false;
    return std::nullopt;
}

Problem readPpmOption(const QCommandLineParser&, const QString& value, Invocation& invocation)
{
    invocation.ppmThousandths = readPpm(numberText(value));
    // The empty result is tested first because the limit check dereferences it. The limit is in
    // thousandths too, hence the division by 1000 for the message.
    if (!invocation.ppmThousandths ||
        std::llabs(*invocation.ppmThousandths) > kLargestPpmThousandths) {
        return translate("CommandLine",
                         "--ppm の「%1」は、-%2 から %2 までの数値（小数点以下3桁まで）"
                         "ではありません。")
            .arg(value, QString::number(kLargestPpmThousandths / 1000));
    }
    return std::nullopt;
}

Problem readOffset(const QCommandLineParser&, const QString& value, Invocation& invocation)
{
    invocation.offsetHz = readOffsetHertz(numberText(value));
    if (!invocation.offsetHz) {
        // Six decimals of a megahertz show the limit to the single hertz.
        return translate("CommandLine", "--offset の「%1」は、-%2M から %2M までの周波数"
                                        "（Hz 単位の整数）ではありません。")
            .arg(value, QString::number(kLargestOffsetHz / 1e6, 'f', 6));
    }
    return std::nullopt;
}

Problem readMultiplier(const QCommandLineParser&, const QString& value, Invocation& invocation)
{
    bool isNumber = false;
    const int multiplier = QString::fromStdString(numberText(value)).toInt(&isNumber);
    // Zero and negative numbers are refused along with unreadable text. The message takes its
    // upper end from the constant, while the help row below spells it out, so the two change
    // together.
    if (!isNumber || multiplier < 1 || multiplier > kLargestMultiplier) {
        return translate("CommandLine",
                         "--multiplier の「%1」は、1 から %2 までの整数ではありません。")
            .arg(value, QString::number(kLargestMultiplier));
    }
    invocation.multiplier = multiplier;
    return std::nullopt;
}

Problem readLanguage(const QCommandLineParser&, const QString& value, Invocation& invocation)
{
    // languageAsked looks the name up through the same function but stays silent about a bad one;
    // the complaint is made here. Being in the First phase, it comes even when --help is also
    // given.
    invocation.language = languageNamed(value);
    if (!invocation.language) {
        return translate("CommandLine", "--language の「%1」は ja か en ではありません。")
            .arg(value);
    }
    return std::nullopt;
}

// The order of the rows matters: it is the order of --help, and within a phase the order of
// reading, so the first bad row is the one reported and --help wins over --version. A null value
// name makes a flag, which may be repeated; an option with a value may be given once. A "%1" in a
// help text is replaced by the servers' address options.
constexpr CommandLineOption kOptions[] = {
    {"p", "port", "DEVICE",
     QT_TRANSLATE_NOOP("CommandLine", "この実行で使うシリアルポート（例: /dev/ttyUSB0、COM3）。"
                                      "記憶したポートは変えません。"),
     OptionPhase::Setup, readPort},
    {nullptr, "generator", "KIND",
     QT_TRANSLATE_NOOP(
         "CommandLine",
         "この実行でポートの先にある発振器: dds（この DDS、既定）、feeltech、jds6600、"
         "または機種（例: feeltech:fy6900、jds6600:psg9080）。"
         "機種は発振器に問い合わせて決めます。"),
     OptionPhase::Setup, readGenerator},
    {nullptr, "list-ports", nullptr,
     QT_TRANSLATE_NOOP("CommandLine", "システムのシリアルポートを表示して終了します。"),
     OptionPhase::Action, action<Mode::ListPorts>},
    {nullptr, "set", "FREQUENCY",
     QT_TRANSLATE_NOOP("CommandLine", "ウィンドウを開かずに周波数を1回設定して終了します"
                                      "（例: 7074000、7.074M、7074k）。"),
     OptionPhase::Action, actionOn<Mode::Set, &Invocation::frequency>},
    {nullptr, "memory", "NAME",
     QT_TRANSLATE_NOOP("CommandLine", "記憶した周波数を名前で選んで1回設定し、終了します。"),
     OptionPhase::Action, actionOn<Mode::Memory, &Invocation::memoryName>},
    {nullptr, "list-memories", nullptr,
     QT_TRANSLATE_NOOP("CommandLine", "記憶した周波数を表示して終了します。"), OptionPhase::Action,
     action<Mode::ListMemories>},
    {nullptr, "import-memories", "FILE",
     QT_TRANSLATE_NOOP(
         "CommandLine",
         "CSV（見出し行 name,hertz）から周波数を記憶します。同じ名前は置き換えます。"),
     OptionPhase::Action, actionOn<Mode::ImportMemories, &Invocation::memoryFile>},
    {nullptr, "export-memories", "FILE",
     QT_TRANSLATE_NOOP("CommandLine", "記憶した周波数を CSV に書き出します（- で標準出力）。"),
     OptionPhase::Action, actionOn<Mode::ExportMemories, &Invocation::memoryFile>},
    {nullptr, "sweep", nullptr,
     QT_TRANSLATE_NOOP("CommandLine",
                       "START STOP STEP: 周波数を START から STOP まで STEP ずつ送って終了します"
                       "（例: --sweep 1M 1.01M 1k）。STOP が START より低ければ下へ進みます。"),
     OptionPhase::Action, readSweep},
    {nullptr, "dwell", "TIME",
     QT_TRANSLATE_NOOP("CommandLine", "--sweep で各周波数にとどまる時間（既定 100ms。"
                                      "ms または s、例: 10ms、0.5s）。"),
     OptionPhase::Sweep, readDwellOption},
    {nullptr, "repeat", "N",
     QT_TRANSLATE_NOOP("CommandLine", "--sweep を繰り返す回数（既定 1。0 で Ctrl+C まで）。"),
     OptionPhase::Sweep, readRepeat},
    {nullptr, "no-window", nullptr,
     QT_TRANSLATE_NOOP("CommandLine", "%1 とともに、ウィンドウなしで動きます。"),
     OptionPhase::Setup, readNoWindow},
    {nullptr, "ppm", "PPM",
     QT_TRANSLATE_NOOP("CommandLine", "この実行での基準周波数の補正（ppm、例: 20、-3.5）。"),
     OptionPhase::Setup, readPpmOption},
    {nullptr, "offset", "HZ",
     QT_TRANSLATE_NOOP("CommandLine", "この実行でのオフセット（IF、例: 9M、-9M、-455k）。"),
     OptionPhase::Setup, readOffset},
    {nullptr, "multiplier", "N",
     QT_TRANSLATE_NOOP("CommandLine", "この実行での逓倍（1〜64、例: 4）。"), OptionPhase::Setup,
     readMultiplier},
    {nullptr, "language", "ja|en",
     QT_TRANSLATE_NOOP("CommandLine", "この実行の表示言語（ja: 日本語、en: 英語）。"),
     OptionPhase::First, readLanguage},
    {"h", "help", nullptr, QT_TRANSLATE_NOOP("CommandLine", "このヘルプを表示します。"),
     OptionPhase::Run, action<Mode::Help>},
    {"v", "version", nullptr, QT_TRANSLATE_NOOP("CommandLine", "バージョンを表示します。"),
     OptionPhase::Run, action<Mode::Version>},
};

// Whether no two options answer to one name.
constexpr bool eachNameOnce()
{
    const auto names = [](const CommandLineOption& option, std::string_view name) {
        // The letter is tested for null first, as comparing a string_view with a null pointer
        // would read through it.
        return (option.letter && name == option.letter) || name == option.name;
    };
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        // Starting after i compares each pair of rows once, and both names of one row are held
        // against both of the other. A second row with the letter "p" would thus collide with
        // --port.
        for (std::size_t j = i + 1; j < std::size(kOptions); ++j) {
            if ((kOptions[i].letter && names(kOptions[j], kOptions[i].letter)) ||
                names(kOptions[j], kOptions[i].name)) {
                return false;
            }
        }
    }
    return true;
}
// This covers the table alone; the servers' options arrive at run time and are not compared with
// it.
static_assert(eachNameOnce(), "two options claim one name");

// The servers' options come right before --no-window, which goes with them.
constexpr std::size_t kServerOptionsPlace = [] {
    std::size_t place = 0;
    // The loop needs no end test: it runs at compile time, where reading past the table is an
    // error, so renaming or removing the row stops the build. With the present rows it ends at 11.
    while (std::string_view(kOptions[place].name) != "no-window") {
        ++place;
    }
    return place;
}();

} // namespace

std::span<const CommandLineOption> commandLineOptions()
{
    // The table lives as long as the program, so callers may keep pointers to its rows, as
    // Parser::given does.
    return kOptions;
}

std::size_t serverOptionsPlace()
{
    // Parser::inHelpOrder splits the options at this index and puts the servers' between the
    // halves.
    return kServerOptionsPlace;
}
