// orlend-dds-sim: a virtual synthesizer on a pseudo-terminal, to watch the
// frames orlend sends without hardware.
#include "TerminationSignals.h"
#include "VirtualSynthesizer.h"

#include "Version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orlend-dds-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORLEND_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A virtual DDS on a pseudo-terminal: give its device to orlend --port, "
                       "and it prints every frequency orlend sets."));
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Also make a symlink to the device at PATH."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("One JSON object a line (time, hertz, bytes)."));
    const QCommandLineOption noise(QStringLiteral("noise"),
                                   QStringLiteral("Send random bytes back to the program."));
    const QCommandLineOption hangupAfter(QStringLiteral("hangup-after"),
                                         QStringLiteral("Hang up after N frames."),
                                         QStringLiteral("N"));
    parser.addOptions({link, json, noise, hangupAfter});
    parser.addHelpOption();
    parser.addVersionOption();
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "orlend-dds-sim: %s\n", qUtf8Printable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp(0);
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }
    VirtualSynthesizer::Options options;
    options.json = parser.isSet(json);
    options.noise = parser.isSet(noise);
    if (parser.isSet(hangupAfter)) {
        bool ok = false;
        options.hangupAfter = parser.value(hangupAfter).toInt(&ok);
        if (!ok || *options.hangupAfter < 1) {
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
