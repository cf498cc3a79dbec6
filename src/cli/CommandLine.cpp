#include "CommandLine.h"

#include "CommandLineOptions.h"
#include "ParserText.h"
#include "Translations.h"

#include <QCommandLineParser>

#include <algorithm>

namespace {

QString optionName(const char* name)
{
    return QStringLiteral("--") + QLatin1String(name);
}

// Options named one after the other, the last joined by conjunction
// ("--a, --b or --c"; translated in the "CommandLine" context).
QString listed(const QStringList& names, const char* conjunction)
{
    if (names.size() < 2) {
        return names.join(QString());
    }
    return names.first(names.size() - 1).join(translate("CommandLine", "、")) +
           translate("CommandLine", conjunction) + names.constLast();
}

// The servers' options, as the command line reads them.
class ServerOptions
{
public:
    explicit ServerOptions(std::span<const ServerOption> rows) : m_rows(rows) {}

    std::span<const ServerOption> rows() const { return m_rows; }
    // The options whose value may be left out (a server's address: its
    // default).
    bool valueIsOptional(const QString& argument) const
    {
        return std::any_of(m_rows.begin(), m_rows.end(), [&argument](const ServerOption& row) {
            return row.valueName && argument == optionName(row.name);
        });
    }
    // Whether the invocation asks any server to listen.
    bool serves(const Invocation& invocation) const
    {
        return std::any_of(m_rows.begin(), m_rows.end(), [&invocation](const ServerOption& row) {
            return row.valueName && invocation.serverOptions.contains(QLatin1String(row.name));
        });
    }
    // "--a, --b or --c": the options of the servers' addresses.
    QString addressOptions() const
    {
        QStringList names;
        for (const ServerOption& row : m_rows) {
            if (row.valueName) {
                names << optionName(row.name);
            }
        }
        return listed(names, QT_TRANSLATE_NOOP("CommandLine", " や "));
    }

private:
    std::span<const ServerOption> m_rows;
};

bool namesAnOption(const QString& argument)
{
    return argument.startsWith(QLatin1String("--")) && argument.size() > 2;
}

// Whether the argument is an option that takes a value, written apart
// from it ("--set 7M", not "--set=7M").
bool takesTheNextAsValue(const QString& argument)
{
    for (const CommandLineOption& row : commandLineOptions()) {
        if (row.valueName &&
            (argument == optionName(row.name) ||
             (row.letter && argument == QStringLiteral("-") + QLatin1String(row.letter)))) {
            return true;
        }
    }
    return false;
}

// The arguments as Qt's parser can take them, or what is wrong with them.
// A server's address option alone is given its default (Qt's parser knows
// only one kind of option, with a value or without); an option's value is
// never the next option ("--set --port X" lacks the frequency); and the
// three ends of --sweep go after "--", where a negative one ("-1k") is
// read as a value, not as options.
std::variant<QStringList, UsageError> prepared(const QStringList& given,
                                               const ServerOptions& servers)
{
    QStringList arguments{given.value(0)};
    QStringList sweepEnds;
    qsizetype i = 1;
    for (; i < given.size() && given[i] != QLatin1String("--"); ++i) {
        const QString& argument = given[i];
        const bool nextIsValue = i + 1 < given.size() && !namesAnOption(given[i + 1]) &&
                                 given[i + 1] != QLatin1String("--");
        const bool valueIsOptional = servers.valueIsOptional(argument);
        if (valueIsOptional && (!nextIsValue || given[i + 1].startsWith(QLatin1Char('-')))) {
            arguments << argument + QLatin1Char('=');
            continue;
        }
        if (takesTheNextAsValue(argument) && !nextIsValue) {
            return UsageError{translate("CommandLine", "%1 の後に値がありません。").arg(argument)};
        }
        arguments << argument;
        if (takesTheNextAsValue(argument) || valueIsOptional) {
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

QCommandLineOption parserOption(const char* letter, const char* name, const char* valueName,
                                const QString& help)
{
    QStringList names{QString::fromLatin1(name)};
    if (letter) {
        names.prepend(QString::fromLatin1(letter));
    }
    return valueName ? QCommandLineOption(names, help, QString::fromLatin1(valueName))
                     : QCommandLineOption(names, help);
}

// The parser with every option, in --help's order: the program's own, the
// servers' among them.
struct Parser
{
    QCommandLineParser parser;
    // The program's own options, a row each, and the servers'.
    QList<QCommandLineOption> options;
    QList<QCommandLineOption> serverOptions;
    ServerOptions servers;

    explicit Parser(const ServerOptions& given) : servers(given)
    {
        parser.setApplicationDescription(translate("CommandLine",
                                                   "DDS（ダイレクト・デジタル・シンセサイザ）の"
                                                   "出力周波数をシリアルポートから設定します。"));
        for (const CommandLineOption& row : commandLineOptions()) {
            QString help = translate("CommandLine", row.help);
            if (help.contains(QLatin1String("%1"))) {
                help = help.arg(servers.addressOptions());
            }
            options.append(parserOption(row.letter, row.name, row.valueName, help));
        }
        for (const ServerOption& row : servers.rows()) {
            serverOptions.append(
                parserOption(nullptr, row.name, row.valueName, translate("CommandLine", row.help)));
        }
        parser.addOptions(inHelpOrder());
    }

    QList<QCommandLineOption> inHelpOrder() const
    {
        const auto place = static_cast<qsizetype>(serverOptionsPlace());
        return options.first(place) + serverOptions + options.sliced(place);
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
                // The row pointer leads into the static table, but the option pointer leads into
                // this Parser and is good only while it lives.
                found.append({&rows[i], &option});
            }
        }
        return found;
    }

    // An option of a value given more than once: which value counts would
    // be a guess ("--set 1M --set 2M").
    std::optional<QString> givenTwice() const
    {
        for (const QCommandLineOption& option : inHelpOrder()) {
            if (!option.valueName().isEmpty() && parser.values(option).size() > 1) {
                return translate("CommandLine", "--%1 が2回以上指定されています。")
                    .arg(option.names().constLast());
            }
        }
        return std::nullopt;
    }

    // Reads the options of one phase; the first problem, if any. The
    // servers' are read with the setup, as they are.
    std::optional<QString> read(OptionPhase phase, Invocation& invocation) const
    {
        for (const auto& [row, option] : given(phase)) {
            if (auto problem = row->read(parser, parser.value(*option), invocation)) {
                return problem;
            }
        }
        if (phase == OptionPhase::Setup) {
            for (const QCommandLineOption& option : serverOptions) {
                if (parser.isSet(option)) {
                    invocation.serverOptions.insert(option.names().constLast(),
                                                    parser.value(option));
                }
            }
        }
        return std::nullopt;
    }
};

// A server's setting without its server, where no window can turn it on
// later: alone, the option would change nothing.
std::optional<QString> settingWithoutItsServer(const ServerOptions& servers,
                                               const Invocation& invocation)
{
    for (const ServerOption& row : servers.rows()) {
        if (row.server && invocation.serverOptions.contains(QLatin1String(row.name)) &&
            !invocation.serverOptions.contains(QLatin1String(row.server))) {
            return translate("CommandLine", "--no-window では、%1 は %2 とともに使います。")
                .arg(optionName(row.name), optionName(row.server));
        }
    }
    return std::nullopt;
}

// What may not stand together, once each option has been read alone.
std::optional<QString> combinationProblem(const Parser& parser, const Invocation& invocation)
{
    const ServerOptions& servers = parser.servers;
    if (!invocation.window && !servers.serves(invocation)) {
        return translate("CommandLine", "--no-window は %1 とともに使います。")
            .arg(servers.addressOptions());
    }
    QStringList actions;
    for (const auto& [row, option] : parser.given(OptionPhase::Action)) {
        actions << optionName(row->name);
    }
    if (actions.size() > 1) {
        return translate("CommandLine", "%1 は同時に使えません。")
            .arg(actions.join(translate("CommandLine", " と ")));
    }
    if (!actions.isEmpty() && (!invocation.serverOptions.isEmpty() || !invocation.window)) {
        QStringList serving;
        for (const ServerOption& row : servers.rows()) {
            serving << optionName(row.name);
        }
        return translate("CommandLine", "%1 は、%2 とともには使えません。")
            .arg(listed(serving << QStringLiteral("--no-window"),
                        QT_TRANSLATE_NOOP("CommandLine", " と ")),
                 actions.constFirst());
    }
    if (!invocation.window) {
        if (auto problem = settingWithoutItsServer(servers, invocation)) {
            return problem;
        }
    }
    if (!parser.given(OptionPhase::Sweep).isEmpty() &&
        actions != QStringList{QStringLiteral("--sweep")}) {
        return translate("CommandLine", "--dwell と --repeat は --sweep とともに使います。");
    }
    return std::nullopt;
}

} // namespace

std::variant<Invocation, UsageError> parseCommandLine(const QStringList& arguments,
                                                      std::span<const ServerOption> servers)
{
    if (arguments.size() <= 1) {
        // The window, as the desktop starts it: no parser to build.
        return Invocation{};
    }
    const ServerOptions serverOptions(servers);
    const auto ready = prepared(arguments, serverOptions);
    if (const auto* usage = std::get_if<UsageError>(&ready)) {
        return *usage;
    }
    Parser parser(serverOptions);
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
        // A --language that ends the line has no value; the scan then finds nothing, and the
        // complaint is left to the parser.
        if (arguments[i] == QLatin1String("--language") && i + 1 < arguments.size()) {
            return languageNamed(arguments[i + 1]);
        }
        if (arguments[i].startsWith(QLatin1String("--language="))) {
            // 11 is the length of "--language=", so "--language=en" leaves "en".
            return languageNamed(arguments[i].mid(11));
        }
    }
    return std::nullopt;
}

QString commandLineHelp(std::span<const ServerOption> servers)
{
    const Parser parser{ServerOptions(servers)};
    QString help = localisedHelp(parser.parser.applicationDescription(), parser.inHelpOrder());
    // A value that may be left out shown as such (the same width as Qt's <>).
    for (const ServerOption& row : servers) {
        if (row.valueName) {
            const QString name = optionName(row.name);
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
