// orlend-dds-sim: a virtual synthesizer on a pseudo-terminal, to watch the
// frames orlend sends without hardware.
#include "Language.h"
#include "ParserText.h"
#include "ProgramFolder.h"
#include "TerminationSignals.h"
#include "Translations.h"
#include "Version.h"
#include "VirtualSynthesizer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTextStream>

#include <cstdio>
#include <optional>

namespace {

// --hangup-after's N: a whole number from 1.
std::optional<int> frameCount(const QString& text)
{
    bool ok = false;
    const int count = text.toInt(&ok);
    return ok && count >= 1 ? std::optional(count) : std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orlend-dds-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORLEND_VERSION));
    // Its help in the language orlend's would be in on this desktop; what
    // it prints of the line stays as scripts read it.
    useLanguage(chooseLanguage(std::nullopt, std::nullopt, QLocale::system().uiLanguages()),
                translationFolders());
    installTranslations(application);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        translate("Simulator", "疑似端末の上の仮想 DDS です。その装置を orlend --port に渡すと、"
                               "orlend が設定する周波数をすべて表示します。"));
    const QCommandLineOption link(
        QStringLiteral("link"),
        translate("Simulator", "装置へのシンボリックリンクも PATH に作ります。"),
        QStringLiteral("PATH"));
    const QCommandLineOption json(
        QStringLiteral("json"),
        translate("Simulator",
                  "1 行に 1 つの JSON オブジェクト（time、hertz、bytes）で表示します。"));
    const QCommandLineOption noise(
        QStringLiteral("noise"),
        translate("Simulator", "ランダムなバイトを orlend に送り返します。"));
    const QCommandLineOption hangupAfter(QStringLiteral("hangup-after"),
                                         translate("Simulator", "N フレームで回線を切ります。"),
                                         QStringLiteral("N"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  translate("CommandLine", "このヘルプを表示します。"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     translate("CommandLine", "バージョンを表示します。"));
    const QList<QCommandLineOption> shown{link, json, noise, hangupAfter, help, version};
    parser.addOptions(shown);
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "orlend-dds-sim: %s\n", qUtf8Printable(parserComplaint(parser)));
        return 2;
    }
    if (parser.isSet(help)) {
        QTextStream(stdout) << localisedHelp(parser.applicationDescription(), shown);
        return 0;
    }
    if (parser.isSet(version)) {
        parser.showVersion();
    }
    VirtualSynthesizer::Options options;
    options.json = parser.isSet(json);
    options.noise = parser.isSet(noise);
    if (parser.isSet(hangupAfter)) {
        options.hangupAfter = frameCount(parser.value(hangupAfter));
        if (!options.hangupAfter) {
            std::fprintf(stderr, "orlend-dds-sim: --hangup-after takes a whole number from 1\n");
            return 2;
        }
    }

    QTextStream out(stdout);
    QTextStream errors(stderr);
    VirtualSynthesizer synthesizer(options, out, errors);
    if (!synthesizer.start()) {
        return 1;
    }
    const QString linkPath = parser.value(link);
    if (!linkPath.isEmpty() && !QFile::link(synthesizer.devicePath(), linkPath)) {
        errors << "orlend-dds-sim: cannot make the link " << linkPath << Qt::endl;
        return 1;
    }
    // The path first and alone on its line, for people and scripts.
    (options.json ? errors : out) << synthesizer.devicePath() << Qt::endl;
    if (options.json) {
        out << "{\"device\":\"" << synthesizer.devicePath() << "\"}" << Qt::endl;
    }
    QObject::connect(&synthesizer, &VirtualSynthesizer::finished, &application,
                     &QCoreApplication::exit);
    quitOnTerminationSignals();
    const int status = QCoreApplication::exec();
    if (!linkPath.isEmpty()) {
        QFile::remove(linkPath);
    }
    return status >= 128 ? 0 : status;
}
