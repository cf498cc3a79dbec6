// orlend-dds-sim: a virtual synthesizer on a pseudo-terminal, to watch the
// frames orlend sends without hardware; or, with --generator, a FeelTech or
// JDS6600-family function generator, written from the public descriptions
// of their protocols (docs/generators.md), not from a unit.
#include "Language.h"
#include "ModelTable.h"
#include "ParserText.h"
#include "ProgramFolder.h"
#include "SimulatorOptions.h"
#include "StandInModels.h"
#include "TerminationSignals.h"
#include "Translations.h"
#include "Version.h"
#include "VirtualGenerator.h"
#include "VirtualSynthesizer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTextStream>

#include <cstdio>
#include <optional>
#include <tuple>

namespace {

// A count option's N: a whole number from lowest.
std::optional<int> count(const QString& text, int lowest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= lowest ? std::optional(value) : std::nullopt;
}

// The options that take a count, each into its place; false (and told) for
// a usage error.
bool readCounts(
    const QCommandLineParser& parser,
    std::initializer_list<std::tuple<const QCommandLineOption*, std::optional<int>*, int>> counts)
{
    for (const auto& [option, value, lowest] : counts) {
        if (!parser.isSet(*option)) {
            continue;
        }
        *value = count(parser.value(*option), lowest);
        if (!*value) {
            std::fprintf(stderr, "orlend-dds-sim: --%s takes a whole number from %d\n",
                         qUtf8Printable(option->names().constFirst()), lowest);
            return false;
        }
    }
    return true;
}

// --generator and --model: nothing for the DDS, the stand-in otherwise;
// false (and told) for a usage error.
bool readStandIn(const QString& generator, const QString& model, const StandInModel*& standIn)
{
    standIn = nullptr;
    if (generator == QLatin1String("dds") && model.isEmpty()) {
        return true;
    }
    const std::optional<GeneratorFamily> family = findGeneratorFamily(generator.toStdString());
    if (!family) {
        std::fprintf(stderr, "orlend-dds-sim: --generator is dds, feeltech or jds6600, and "
                             "--model goes with the last two\n");
        return false;
    }
    standIn = findStandInModel(*family, model.toStdString());
    if (!standIn) {
        std::fprintf(stderr, "orlend-dds-sim: no %s model %s\n", qUtf8Printable(generator),
                     qUtf8Printable(model));
    }
    return standIn != nullptr;
}

// The far end until it ends or is interrupted: its path first and alone on
// its line, for people and scripts.
template <typename FarEnd>
int serve(FarEnd& farEnd, QCoreApplication& application, bool json, const QString& linkPath,
          QTextStream& out, QTextStream& errors)
{
    if (!farEnd.start()) {
        return 1;
    }
    if (!linkPath.isEmpty() && !QFile::link(farEnd.devicePath(), linkPath)) {
        errors << "orlend-dds-sim: cannot make the link " << linkPath << Qt::endl;
        return 1;
    }
    (json ? errors : out) << farEnd.devicePath() << Qt::endl;
    if (json) {
        out << "{\"device\":\"" << farEnd.devicePath() << "\"}" << Qt::endl;
    }
    QObject::connect(&farEnd, &FarEnd::finished, &application, &QCoreApplication::exit);
    quitOnTerminationSignals();
    const int status = QCoreApplication::exec();
    if (!linkPath.isEmpty()) {
        QFile::remove(linkPath);
    }
    return status >= 128 ? 0 : status;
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
    const SimulatorOptions option;
    option.addTo(parser);
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "orlend-dds-sim: %s\n", qUtf8Printable(parserComplaint(parser)));
        return 2;
    }
    if (parser.isSet(option.help)) {
        QTextStream(stdout) << localisedHelp(parser.applicationDescription(), option.shown());
        return 0;
    }
    if (parser.isSet(option.version)) {
        parser.showVersion();
    }
    const StandInModel* standIn = nullptr;
    if (!readStandIn(parser.value(option.generator), parser.value(option.model), standIn)) {
        return 2;
    }
    VirtualGenerator::Options options;
    options.json = parser.isSet(option.json);
    options.noise = parser.isSet(option.noise);
    std::optional<int> replyDelayMs;
    if (!readCounts(parser, {{&option.hangupAfter, &options.hangupAfter, 1},
                             {&option.replyDelay, &replyDelayMs, 0},
                             {&option.noReplyAfter, &options.noReplyAfter, 0},
                             {&option.garbleAfter, &options.garbleAfter, 0}})) {
        return 2;
    }
    options.replyDelayMs = replyDelayMs.value_or(0);
    if (!standIn && (replyDelayMs || options.noReplyAfter || options.garbleAfter)) {
        std::fprintf(stderr, "orlend-dds-sim: the DDS gives no replies to delay, leave out or "
                             "garble: choose a --generator\n");
        return 2;
    }

    QTextStream out(stdout);
    QTextStream errors(stderr);
    const QString linkPath = parser.value(option.link);
    if (standIn) {
        VirtualGenerator generator(*standIn, options, out, errors);
        return serve(generator, application, options.json, linkPath, out, errors);
    }
    VirtualSynthesizer synthesizer({options.json, options.noise, options.hangupAfter}, out, errors);
    return serve(synthesizer, application, options.json, linkPath, out, errors);
}
