#include "ParserText.h"

#include "TextWrapping.h"
#include "Translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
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

// The columns of a terminal help is laid out for, as Qt's.
constexpr int kHelpColumns = 79;

// The text in lines of at most that many columns, each ending in a newline.
QString wrapped(const QString& text, int columns)
{
    QString lines;
    for (const std::u32string& line : wrapText(text.toStdU32String(), columns)) {
        lines += QString::fromStdU32String(line) + u'\n';
    }
    return lines;
}

// "-p, --port <DEVICE>", as Qt's help names an option.
QString optionNames(const QCommandLineOption& option)
{
    QStringList written;
    for (const QString& name : option.names()) {
        written.append(asWritten(name));
    }
    QString names = written.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty()) {
        names += QStringLiteral(" <") + option.valueName() + u'>';
    }
    return names;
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

QString localisedHelp(const QString& description, const QList<QCommandLineOption>& options)
{
    // The program's file alone, not the folders it was started from, which
    // would stretch the line past any terminal's width.
    const QString program = QCoreApplication::instance()
                                ? QFileInfo(QCoreApplication::arguments().constFirst()).fileName()
                                : QStringLiteral("<executable_name>");
    QString help = translate("CommandLine", "使い方: %1 [オプション]").arg(program) + u'\n';
    help += wrapped(description, kHelpColumns);
    help += u'\n' + translate("CommandLine", "オプション:") + u'\n';
    QList<std::pair<QString, QString>> shown; // names, description
    qsizetype longest = 0;
    for (const QCommandLineOption& option : options) {
        if (!(option.flags() & QCommandLineOption::HiddenFromHelp)) {
            shown.append({optionNames(option), option.description()});
            longest = std::max(longest, shown.constLast().first.size());
        }
    }
    // As Qt: the names' column as wide as the longest and one more, up to 50.
    const qsizetype namesWidth = std::min<qsizetype>(50, longest + 1);
    const QString continued(2 + namesWidth + 1, u' ');
    for (const auto& [names, text] : shown) {
        // Names wider than their column stand on a line of their own.
        help += names.size() <= namesWidth
                    ? QStringLiteral("  ") + names.leftJustified(namesWidth) + u' '
                    : QStringLiteral("  ") + names + u'\n' + continued;
        QString lines = wrapped(text, kHelpColumns - static_cast<int>(continued.size()));
        lines.chop(1);
        help += lines.replace(u'\n', u'\n' + continued) + u'\n';
    }
    return help;
}
