#include "ParserText.h"

#include "Translations.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <utility>

namespace {

// An option as the user wrote it: "-p", "--port".
QString asWritten(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The option named between quotes in one of the parser's English
// complaints of the given form ("Missing value after '%1'.").
QString optionIn(const QString& complaint, const char* englishForm)
{
    const QStringList around = QString::fromLatin1(englishForm).split(QStringLiteral("%1"));
    QStringList escaped;
    for (const QString& part : around) {
        escaped.append(QRegularExpression::escape(part));
    }
    const QString pattern = escaped.join(QStringLiteral("(.*)"));
    const QRegularExpressionMatch match =
        QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$')).match(complaint);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QString parserComplaint(const QCommandLineParser& parser)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        return translate("CommandLine", "不明なオプションです: %1")
            .arg(asWritten(parser.unknownOptionNames().constFirst()));
    }
    const QString complaint = parser.errorText();
    if (const QString option = optionIn(complaint, "Missing value after '%1'.");
        !option.isEmpty()) {
        return translate("CommandLine", "%1 の後に値がありません。").arg(option);
    }
    if (const QString option = optionIn(complaint, "Unexpected value after '%1'.");
        !option.isEmpty()) {
        return translate("CommandLine", "%1 は値をとりません。").arg(option);
    }
    return complaint; // a form this Qt adds later: in its own words
}

QString localisedHelp(const QString& helpText)
{
    QString help = helpText;
    static const QRegularExpression usage(QStringLiteral("^Usage: (\\S+) \\[options\\]"));
    help.replace(usage,
                 translate("CommandLine", "使い方: %1 [オプション]").arg(QStringLiteral("\\1")));
    for (const auto& [english, text] :
         {std::pair{"\nOptions:\n", translate("CommandLine", "オプション:")},
          std::pair{"\nArguments:\n", translate("CommandLine", "引数:")}}) {
        help.replace(QString::fromLatin1(english), QLatin1Char('\n') + text + QLatin1Char('\n'));
    }
    return help;
}
