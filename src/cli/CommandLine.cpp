#include "CommandLine.h"

#include "ParserText.h"
#include "SynthesizerSetup.h"
#include "Translations.h"

#include <QCommandLineParser>

#include <cstdlib>

namespace {

struct Options
{
    QCommandLineOption port{{QStringLiteral("p"), QStringLiteral("port")},
                            translate("CommandLine",
                                      "この実行で使うシリアルポート（例: /dev/ttyUSB0、COM3）。"
                                      "記憶したポートは変えません。"),
                            QStringLiteral("DEVICE")};
    QCommandLineOption listPorts{
        QStringLiteral("list-ports"),
        translate("CommandLine", "システムのシリアルポートを表示して終了します。")};
    QCommandLineOption set{QStringLiteral("set"),
                           translate("CommandLine",
                                     "ウィンドウを開かずに周波数を1回設定して終了します"
                                     "（例: 7074000、7.074M、7074k）。"),
                           QStringLiteral("FREQUENCY")};
    QCommandLineOption listen{QStringLiteral("listen"),
                              translate("CommandLine",
                                        "rigctld プロトコルのリモート制御を受け付けます"
                                        "（既定 127.0.0.1:4532。ADDR:PORT または PORT で変更）。"),
                              QStringLiteral("ADDR:PORT")};
    QCommandLineOption scpi{QStringLiteral("scpi"),
                            translate("CommandLine",
                                      "SCPI（計測器の制御）を生のソケットで受け付けます"
                                      "（既定 127.0.0.1:5025。ADDR:PORT または PORT で変更）。"),
                            QStringLiteral("ADDR:PORT")};
    QCommandLineOption noWindow{
        QStringLiteral("no-window"),
        translate("CommandLine", "--listen や --scpi とともに、ウィンドウなしで動きます。")};
    QCommandLineOption ppm{
        QStringLiteral("ppm"),
        translate("CommandLine", "この実行での基準周波数の補正（ppm、例: 20、-3.5）。"),
        QStringLiteral("PPM")};
    QCommandLineOption offset{
        QStringLiteral("offset"),
        translate("CommandLine", "この実行でのオフセット（IF、例: 9M、-9M、-455k）。"),
        QStringLiteral("HZ")};
    QCommandLineOption multiplier{QStringLiteral("multiplier"),
                                  translate("CommandLine", "この実行での逓倍（1〜64、例: 4）。"),
                                  QStringLiteral("N")};
    QCommandLineOption memory{
        QStringLiteral("memory"),
        translate("CommandLine", "記憶した周波数を名前で選んで1回設定し、終了します。"),
        QStringLiteral("NAME")};
    QCommandLineOption listMemories{
        QStringLiteral("list-memories"),
        translate("CommandLine", "記憶した周波数を表示して終了します。")};
    QCommandLineOption importMemories{
        QStringLiteral("import-memories"),
        translate("CommandLine",
                  "CSV（見出し行 name,hertz）から周波数を記憶します。同じ名前は置き換えます。"),
        QStringLiteral("FILE")};
    QCommandLineOption exportMemories{
        QStringLiteral("export-memories"),
        translate("CommandLine", "記憶した周波数を CSV に書き出します（- で標準出力）。"),
        QStringLiteral("FILE")};
    QCommandLineOption sweep{
        QStringLiteral("sweep"),
        translate("CommandLine",
                  "START STOP STEP: 周波数を START から STOP まで STEP ずつ送って終了します"
                  "（例: --sweep 1M 1.01M 1k）。STOP が START より低ければ下へ進みます。")};
    QCommandLineOption dwell{QStringLiteral("dwell"),
                             translate("CommandLine",
                                       "--sweep で各周波数にとどまる時間（既定 100ms。"
                                       "ms または s、例: 10ms、0.5s）。"),
                             QStringLiteral("TIME")};
    QCommandLineOption repeat{
        QStringLiteral("repeat"),
        translate("CommandLine", "--sweep を繰り返す回数（既定 1。0 で Ctrl+C まで）。"),
        QStringLiteral("N")};
    QCommandLineOption language{
        QStringLiteral("language"),
        translate("CommandLine", "この実行の表示言語（ja: 日本語、en: 英語）。"),
        QStringLiteral("ja|en")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            translate("CommandLine", "このヘルプを表示します。")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               translate("CommandLine", "バージョンを表示します。")};

    void addTo(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(translate("CommandLine",
                                                   "DDS（ダイレクト・デジタル・シンセサイザ）の"
                                                   "出力周波数をシリアルポートから設定します。"));
        parser.addOptions({port, listPorts, set, memory, listMemories, importMemories,
                           exportMemories, sweep, dwell, repeat, listen, scpi, noWindow, ppm,
                           offset, multiplier, language, help, version});
    }
};

// --listen and --scpi may stand alone (the default address) or take a
// value; Qt's parser knows only one kind per option, so a bare one is given
// its default here.
QStringList withServerDefaults(QStringList arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--")) {
            break;
        }
        const bool bare =
            arguments[i] == QLatin1String("--listen") || arguments[i] == QLatin1String("--scpi");
        const bool nextIsValue =
            i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1Char('-'));
        if (bare && !nextIsValue) {
            arguments[i] += QLatin1Char('=');
        }
    }
    return arguments;
}

std::optional<UsageError> readSweep(const QCommandLineParser& parser, const Options& options,
                                    SweepSettings& sweep)
{
    const QStringList ends = parser.positionalArguments();
    if (ends.size() != 3) {
        return UsageError{translate("CommandLine",
                                    "--sweep には START STOP STEP の3つの周波数が必要です"
                                    "（例: --sweep 1M 1.01M 1k）。")};
    }
    const std::string texts[] = {ends[0].toStdString(), ends[1].toStdString(),
                                 ends[2].toStdString()};
    if (const auto bad = readSweepFrequencies({texts[0], texts[1], texts[2]}, sweep)) {
        return UsageError{
            translate("CommandLine", "--sweep の「%1」は周波数（STEP は 1Hz 以上）ではありません。")
                .arg(ends[static_cast<qsizetype>(*bad)])};
    }
    if (parser.isSet(options.dwell)) {
        const auto dwell = readDwell(parser.value(options.dwell).toStdString());
        if (!dwell) {
            return UsageError{translate("CommandLine",
                                        "--dwell の「%1」は時間（例: 10ms、0.5s、1 時間まで）"
                                        "ではありません。")
                                  .arg(parser.value(options.dwell))};
        }
        sweep.dwell = *dwell;
    }
    if (parser.isSet(options.repeat)) {
        bool isNumber = false;
        sweep.repeat = parser.value(options.repeat).toInt(&isNumber);
        if (!isNumber || sweep.repeat < 0) {
            return UsageError{
                translate("CommandLine", "--repeat の「%1」は 0 以上の整数ではありません。")
                    .arg(parser.value(options.repeat))};
        }
    }
    return std::nullopt;
}

} // namespace

std::variant<Invocation, UsageError> parseCommandLine(const QStringList& arguments)
{
    if (arguments.size() <= 1) {
        // The window, as the desktop starts it: no parser to build.
        return Invocation{};
    }
    Options options;
    QCommandLineParser parser;
    options.addTo(parser);
    if (!parser.parse(withServerDefaults(arguments))) {
        return UsageError{parserComplaint(parser)};
    }
    if (!parser.positionalArguments().isEmpty() && !parser.isSet(options.sweep)) {
        return UsageError{translate("CommandLine", "余分な引数があります: %1")
                              .arg(parser.positionalArguments().join(QLatin1Char(' ')))};
    }
    Invocation invocation;
    if (parser.isSet(options.language)) {
        invocation.language = languageNamed(parser.value(options.language));
        if (!invocation.language) {
            return UsageError{
                translate("CommandLine", "--language の「%1」は ja か en ではありません。")
                    .arg(parser.value(options.language))};
        }
    }
    if (parser.isSet(options.help)) {
        invocation.mode = Invocation::Mode::Help;
        return invocation;
    }
    if (parser.isSet(options.version)) {
        invocation.mode = Invocation::Mode::Version;
        return invocation;
    }
    if (parser.isSet(options.port)) {
        invocation.port = parser.value(options.port);
        if (invocation.port->isEmpty()) {
            return UsageError{translate("CommandLine", "--port に装置が指定されていません。")};
        }
    }
    if (parser.isSet(options.listen)) {
        invocation.listen = parser.value(options.listen);
    }
    if (parser.isSet(options.scpi)) {
        invocation.scpi = parser.value(options.scpi);
    }
    if (parser.isSet(options.ppm)) {
        invocation.ppmThousandths = readPpm(parser.value(options.ppm).toStdString());
        if (!invocation.ppmThousandths ||
            std::llabs(*invocation.ppmThousandths) > kLargestPpmThousandths) {
            return UsageError{translate("CommandLine", "--ppm の「%1」は、-1000 から 1000 までの"
                                                       "数値（小数点以下3桁まで）ではありません。")
                                  .arg(parser.value(options.ppm))};
        }
    }
    if (parser.isSet(options.offset)) {
        invocation.offsetHz = readOffsetHertz(parser.value(options.offset).toStdString());
        if (!invocation.offsetHz) {
            return UsageError{translate("CommandLine",
                                        "--offset の「%1」は、-16.777215M から 16.777215M "
                                        "までの周波数（Hz 単位の整数）ではありません。")
                                  .arg(parser.value(options.offset))};
        }
    }
    if (parser.isSet(options.multiplier)) {
        bool isNumber = false;
        const int value = parser.value(options.multiplier).toInt(&isNumber);
        if (!isNumber || value < 1 || value > kLargestMultiplier) {
            return UsageError{translate("CommandLine",
                                        "--multiplier の「%1」は、1 から 64 までの整数では"
                                        "ありません。")
                                  .arg(parser.value(options.multiplier))};
        }
        invocation.multiplier = value;
    }
    invocation.window = !parser.isSet(options.noWindow);
    const bool serves = invocation.listen || invocation.scpi;
    if (!invocation.window && !serves) {
        return UsageError{
            translate("CommandLine", "--no-window は --listen や --scpi とともに使います。")};
    }
    // What a run without a window does: one at a time.
    const std::pair<const QCommandLineOption*, Invocation::Mode> actions[] = {
        {&options.listPorts, Invocation::Mode::ListPorts},
        {&options.set, Invocation::Mode::Set},
        {&options.memory, Invocation::Mode::Memory},
        {&options.listMemories, Invocation::Mode::ListMemories},
        {&options.importMemories, Invocation::Mode::ImportMemories},
        {&options.exportMemories, Invocation::Mode::ExportMemories},
        {&options.sweep, Invocation::Mode::Sweep},
    };
    QStringList asked;
    for (const auto& [option, mode] : actions) {
        if (parser.isSet(*option)) {
            asked << QStringLiteral("--") + option->names().constLast();
            invocation.mode = mode;
        }
    }
    if (asked.size() > 1) {
        return UsageError{translate("CommandLine", "%1 は同時に使えません。")
                              .arg(asked.join(translate("CommandLine", " と ")))};
    }
    if (!asked.isEmpty() && (serves || !invocation.window)) {
        return UsageError{translate("CommandLine",
                                    "--listen、--scpi と --no-window は、%1 とともには使えません。")
                              .arg(asked.constFirst())};
    }
    if ((parser.isSet(options.dwell) || parser.isSet(options.repeat)) &&
        invocation.mode != Invocation::Mode::Sweep) {
        return UsageError{
            translate("CommandLine", "--dwell と --repeat は --sweep とともに使います。")};
    }
    switch (invocation.mode) {
    case Invocation::Mode::Set:
        invocation.frequency = parser.value(options.set);
        break;
    case Invocation::Mode::Memory:
        invocation.memoryName = parser.value(options.memory);
        break;
    case Invocation::Mode::ImportMemories:
        invocation.memoryFile = parser.value(options.importMemories);
        break;
    case Invocation::Mode::ExportMemories:
        invocation.memoryFile = parser.value(options.exportMemories);
        break;
    case Invocation::Mode::Sweep:
        if (auto problem = readSweep(parser, options, invocation.sweep)) {
            return *problem;
        }
        break;
    default:
        break;
    }
    return invocation;
}

std::optional<Language> languageAsked(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--")) {
            break;
        }
        if (arguments[i] == QLatin1String("--language") && i + 1 < arguments.size()) {
            return languageNamed(arguments[i + 1]);
        }
        if (arguments[i].startsWith(QLatin1String("--language="))) {
            return languageNamed(arguments[i].mid(11));
        }
    }
    return std::nullopt;
}

QString commandLineHelp()
{
    Options options;
    QCommandLineParser parser;
    options.addTo(parser);
    return localisedHelp(parser.helpText());
}

QString versionText(const QString& version)
{
    return QStringLiteral("orlend %1\n"
                          "Licence GPL-3.0-or-later: GNU GPL version 3 or later "
                          "<https://www.gnu.org/licenses/gpl.html>.\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(version);
}
