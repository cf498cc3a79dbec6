#include "CommandLine.h"

#include "HertzText.h"
#include "SynthesizerSetup.h"

#include <QCommandLineParser>

#include <cstdlib>

namespace {

struct Options
{
    QCommandLineOption port{
        {QStringLiteral("p"), QStringLiteral("port")},
        QStringLiteral("この実行で使うシリアルポート（例: /dev/ttyUSB0、COM3）。"
                       "記憶したポートは変えません。"),
        QStringLiteral("DEVICE")};
    QCommandLineOption listPorts{QStringLiteral("list-ports"),
                                 QStringLiteral("システムのシリアルポートを表示して終了します。")};
    QCommandLineOption set{QStringLiteral("set"),
                           QStringLiteral("ウィンドウを開かずに周波数を1回設定して終了します"
                                          "（例: 7074000、7.074M、7074k）。"),
                           QStringLiteral("FREQUENCY")};
    QCommandLineOption listen{
        QStringLiteral("listen"),
        QStringLiteral("rigctld プロトコルのリモート制御を受け付けます"
                       "（既定 127.0.0.1:4532。ADDR:PORT または PORT で変更）。"),
        QStringLiteral("ADDR:PORT")};
    QCommandLineOption noWindow{QStringLiteral("no-window"),
                                QStringLiteral("--listen とともに、ウィンドウなしで動きます。")};
    QCommandLineOption ppm{QStringLiteral("ppm"),
                           QStringLiteral("この実行での基準周波数の補正（ppm、例: 20、-3.5）。"),
                           QStringLiteral("PPM")};
    QCommandLineOption offset{QStringLiteral("offset"),
                              QStringLiteral("この実行でのオフセット（IF、例: 9M、-9M、-455k）。"),
                              QStringLiteral("HZ")};
    QCommandLineOption multiplier{QStringLiteral("multiplier"),
                                  QStringLiteral("この実行での逓倍（1〜64、例: 4）。"),
                                  QStringLiteral("N")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("このヘルプを表示します。")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("バージョンを表示します。")};

    void addTo(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(
            QStringLiteral("DDS（ダイレクト・デジタル・シンセサイザ）の"
                           "出力周波数をシリアルポートから設定します。"));
        parser.addOptions(
            {port, listPorts, set, listen, noWindow, ppm, offset, multiplier, help, version});
    }
};

// --listen may stand alone (the default address) or take a value; Qt's
// parser knows only one kind per option, so a bare --listen is given its
// default here.
QStringList withListenDefault(QStringList arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--")) {
            break;
        }
        const bool bare = arguments[i] == QLatin1String("--listen");
        const bool nextIsValue =
            i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1Char('-'));
        if (bare && !nextIsValue) {
            arguments[i] = QStringLiteral("--listen=");
        }
    }
    return arguments;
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
    if (!parser.parse(withListenDefault(arguments))) {
        return UsageError{parser.errorText()};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError{QStringLiteral("余分な引数があります: %1")
                              .arg(parser.positionalArguments().join(QLatin1Char(' ')))};
    }
    Invocation invocation;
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
            return UsageError{QStringLiteral("--port に装置が指定されていません。")};
        }
    }
    if (parser.isSet(options.listen)) {
        invocation.listen = parser.value(options.listen);
    }
    if (parser.isSet(options.ppm)) {
        invocation.ppmThousandths = readPpm(parser.value(options.ppm).toStdString());
        if (!invocation.ppmThousandths ||
            std::llabs(*invocation.ppmThousandths) > kLargestPpmThousandths) {
            return UsageError{QStringLiteral("--ppm の「%1」は、-1000 から 1000 までの"
                                             "数値（小数点以下3桁まで）ではありません。")
                                  .arg(parser.value(options.ppm))};
        }
    }
    if (parser.isSet(options.offset)) {
        invocation.offsetHz = readOffsetHertz(parser.value(options.offset).toStdString());
        if (!invocation.offsetHz) {
            return UsageError{QStringLiteral("--offset の「%1」は、-16.777215M から 16.777215M "
                                             "までの周波数（Hz 単位の整数）ではありません。")
                                  .arg(parser.value(options.offset))};
        }
    }
    if (parser.isSet(options.multiplier)) {
        bool isNumber = false;
        const int value = parser.value(options.multiplier).toInt(&isNumber);
        if (!isNumber || value < 1 || value > kLargestMultiplier) {
            return UsageError{QStringLiteral("--multiplier の「%1」は、1 から 64 までの整数では"
                                             "ありません。")
                                  .arg(parser.value(options.multiplier))};
        }
        invocation.multiplier = value;
    }
    invocation.window = !parser.isSet(options.noWindow);
    if (!invocation.window && !invocation.listen) {
        return UsageError{QStringLiteral("--no-window は --listen とともに使います。")};
    }
    const bool listPorts = parser.isSet(options.listPorts);
    const bool set = parser.isSet(options.set);
    if (listPorts && set) {
        return UsageError{QStringLiteral("--list-ports と --set は同時に使えません。")};
    }
    if ((listPorts || set) && (invocation.listen || !invocation.window)) {
        return UsageError{QStringLiteral("--listen と --no-window は、--list-ports や --set "
                                         "とともには使えません。")};
    }
    if (listPorts) {
        invocation.mode = Invocation::Mode::ListPorts;
    } else if (set) {
        invocation.mode = Invocation::Mode::Set;
        invocation.frequency = parser.value(options.set);
    }
    return invocation;
}

QString commandLineHelp()
{
    Options options;
    QCommandLineParser parser;
    options.addTo(parser);
    return parser.helpText();
}
