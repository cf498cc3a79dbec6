#include "CommandLine.h"

#include "CommandLineOptions.h"
#include "ParserText.h"
#include "Translations.h"

#include <QCommandLineParser>

namespace {

// The options whose value may be left out (the default address).
bool valueIsOptional(const QString& argument)
{
    return argument == QLatin1String("--listen") || argument == QLatin1String("--scpi") ||
           argument == QLatin1String("--vxi11");
}

bool namesAnOption(const QString& argument)
{
    return argument.startsWith(QLatin1String("--")) && argument.size() > 2;
}

// Whether the argument is an option that takes a value, written apart
// from it ("--set 7M", not "--set=7M").
bool takesTheNextAsValue(const QString& argument)
{
    for (const CommandLineOption& row : commandLineOptions()) {
        if (row.valueName && !valueIsOptional(argument) &&
            (argument == QStringLiteral("--") + QLatin1String(row.name) ||
             (row.letter && argument == QStringLiteral("-") + QLatin1String(row.letter)))) {
            return true;
        }
    }
    return false;
}

// The arguments as Qt's parser can take them, or what is wrong with them.
// --listen, --scpi and --vxi11 alone are given their default (Qt's parser knows
// only one kind of option, with a value or without); an option's value is
// never the next option ("--set --port X" lacks the frequency); and the
// three ends of --sweep go after "--", where a negative one ("-1k") is
// read as a value, not as options.
std::variant<QStringList, UsageError> prepared(const QStringList& given)
{
    QStringList arguments{given.value(0)};
    QStringList sweepEnds;
    qsizetype i = 1;
    for (; i < given.size() && given[i] != QLatin1String("--"); ++i) {
        const QString& argument = given[i];
        const bool nextIsValue = i + 1 < given.size() && !namesAnOption(given[i + 1]) &&
                                 given[i + 1] != QLatin1String("--");
        if (valueIsOptional(argument) &&
            (!nextIsValue || given[i + 1].startsWith(QLatin1Char('-')))) {
            arguments << argument + QLatin1Char('=');
            continue;
        }
        if (takesTheNextAsValue(argument) && !nextIsValue) {
            return UsageError{translate("CommandLine", "%1 の後に値がありません。").arg(argument)};
        }
        arguments << argument;
        if (takesTheNextAsValue(argument) || valueIsOptional(argument)) {
            arguments << given[++i];
        } else if (argument == QLatin1String("--sweep")) {
            while (sweepEnds.size() < 3 && i + 1 < given.size() && !namesAnOption(given[i + 1]) &&
                   given[i + 1] != QLatin1String("--")) {
                sweepEnds << given[++i];
            }
        }
    }
    arguments << QStringLiteral("--") << sweepEnds << given.mid(i + 1);
    return arguments;
}

// The parser with every option, in --help's order.
struct Parser
{
    QCommandLineParser parser;
    QList<QCommandLineOption> options;

    Parser()
    {
        parser.setApplicationDescription(translate("CommandLine",
                                                   "DDS（ダイレクト・デジタル・シンセサイザ）の"
                                                   "出力周波数をシリアルポートから設定します。"));
        for (const CommandLineOption& row : commandLineOptions()) {
            QStringList names{QString::fromLatin1(row.name)};
            if (row.letter) {
                names.prepend(QString::fromLatin1(row.letter));
            }
            options.append(row.valueName
                               ? QCommandLineOption(names, translate("CommandLine", row.help),
                                                    QString::fromLatin1(row.valueName))
                               : QCommandLineOption(names, translate("CommandLine", row.help)));
        }
        parser.addOptions(options);
    }

    // The options of one phase the user gave, in the table's order.
    QList<std::pair<const CommandLineOption*, const QCommandLineOption*>>
    given(OptionPhase phase) const
    {
        QList<std::pair<const CommandLineOption*, const QCommandLineOption*>> found;
        const auto rows = commandLineOptions();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const QCommandLineOption& option = options[static_cast<qsizetype>(i)];
            if (rows[i].phase == phase && parser.isSet(option)) {
                found.append({&rows[i], &option});
            }
        }
        return found;
    }

    // An option of a value given more than once: which value counts would
    // be a guess ("--set 1M --set 2M").
    std::optional<QString> givenTwice() const
    {
        const auto rows = commandLineOptions();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].valueName && parser.values(options[static_cast<qsizetype>(i)]).size() > 1) {
                return translate("CommandLine", "--%1 が2回以上指定されています。")
                    .arg(QLatin1String(rows[i].name));
            }
        }
        return std::nullopt;
    }

    // Reads the options of one phase; the first problem, if any.
    std::optional<QString> read(OptionPhase phase, Invocation& invocation) const
    {
        for (const auto& [row, option] : given(phase)) {
            if (auto problem = row->read(parser, parser.value(*option), invocation)) {
                return problem;
            }
        }
        return std::nullopt;
    }
};

QString optionName(const CommandLineOption& row)
{
    return QStringLiteral("--") + QString::fromLatin1(row.name);
}

// What may not stand together, once each option has been read alone.
std::optional<QString> combinationProblem(const Parser& parser, const Invocation& invocation)
{
    const bool serves = invocation.listen || invocation.scpi || invocation.vxi11;
    if (!invocation.window && !serves) {
        return translate("CommandLine",
                         "--no-window は --listen、--scpi や --vxi11 とともに使います。");
    }
    QStringList actions;
    for (const auto& [row, option] : parser.given(OptionPhase::Action)) {
        actions << optionName(*row);
    }
    if (actions.size() > 1) {
        return translate("CommandLine", "%1 は同時に使えません。")
            .arg(actions.join(translate("CommandLine", " と ")));
    }
    if (!actions.isEmpty() && (serves || invocation.vxi11AlternatePorts || !invocation.window)) {
        return translate("CommandLine", "--listen、--scpi、--vxi11、--vxi11-alternate-ports と "
                                        "--no-window は、%1 とともには使えません。")
            .arg(actions.constFirst());
    }
    // Without a window no menu can turn VXI-11 on later: alone, the option
    // would change nothing.
    if (!invocation.window && invocation.vxi11AlternatePorts && !invocation.vxi11) {
        return translate("CommandLine",
                         "--no-window では、--vxi11-alternate-ports は --vxi11 とともに使います。");
    }
    if (!parser.given(OptionPhase::Sweep).isEmpty() &&
        actions != QStringList{QStringLiteral("--sweep")}) {
        return translate("CommandLine", "--dwell と --repeat は --sweep とともに使います。");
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
    const auto ready = prepared(arguments);
    if (const auto* usage = std::get_if<UsageError>(&ready)) {
        return *usage;
    }
    Parser parser;
    if (!parser.parser.parse(std::get<QStringList>(ready))) {
        return UsageError{parserComplaint(parser.parser)};
    }
    if (auto problem = parser.givenTwice()) {
        return UsageError{*problem};
    }
    if (!parser.parser.positionalArguments().isEmpty() &&
        !parser.parser.isSet(QStringLiteral("sweep"))) {
        return UsageError{translate("CommandLine", "余分な引数があります: %1")
                              .arg(parser.parser.positionalArguments().join(QLatin1Char(' ')))};
    }
    Invocation invocation;
    if (auto problem = parser.read(OptionPhase::First, invocation)) {
        return UsageError{*problem};
    }
    // --help or --version: the first of them is the whole run.
    if (const auto run = parser.given(OptionPhase::Run); !run.isEmpty()) {
        run.constFirst().first->read(parser.parser, {}, invocation);
        return invocation;
    }
    if (auto problem = parser.read(OptionPhase::Setup, invocation)) {
        return UsageError{*problem};
    }
    if (auto problem = combinationProblem(parser, invocation)) {
        return UsageError{*problem};
    }
    for (const OptionPhase phase : {OptionPhase::Action, OptionPhase::Sweep}) {
        if (auto problem = parser.read(phase, invocation)) {
            return UsageError{*problem};
        }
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
    const Parser parser;
    QString help = localisedHelp(parser.parser.applicationDescription(), parser.options);
    // A value that may be left out shown as such (the same width as Qt's <>).
    for (const CommandLineOption& row : commandLineOptions()) {
        const QString name = QStringLiteral("--") + QLatin1String(row.name);
        if (row.valueName && valueIsOptional(name)) {
            const QString value = QLatin1String(row.valueName);
            help.replace(name + QStringLiteral(" <") + value + QLatin1Char('>'),
                         name + QStringLiteral(" [") + value + QLatin1Char(']'));
        }
    }
    return help;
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
