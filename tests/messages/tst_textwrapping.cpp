// Texts laid out for a terminal, as --help lays out both languages.
#include "TestSuite.h"
#include "TextWrapping.h"

#include <QTest>

// Checks how text is cut into lines of a given number of terminal columns, and how many columns a
// character takes. The first table gives a text, a width and the exact lines expected, and covers
// English, Japanese and both mixed. The second checks the widths that those expected lines depend
// on: a Japanese character counts two columns, so a line of 6 holds three.
class TextWrappingTest : public QObject
{
    Q_OBJECT

private slots:
    void linesEndWhereTheirLanguageAllows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("lines");
        const auto row = [](const char* name, const char* text, int columns,
                            const QStringList& lines) {
            QTest::newRow(name) << QString::fromUtf8(text) << columns << lines;
        };
        row("English at blanks", "the quick brown fox", 10, {"the quick", "brown fox"});
        row("the blanks at a break dropped", "aaaa   bbbb", 6, {"aaaa", "bbbb"});
        row("blanks past the end are no overflow", "abc   ", 3, {"abc"});
        row("a word longer than a line cut", "abcdefghij", 4, {"abcd", "efgh", "ij"});
        row("Japanese between any two characters", "あいうえおかきく", 6,
            {"あいう", "えおか", "きく"});
        // "ab漢" takes 4 columns; 字 would make it 6, so the line ends one column short of 5.
        row("a Japanese character two columns wide", "ab漢字cd", 5, {"ab漢", "字cd"});
        // "あいう" fills the 6 columns, but 。 would then start the next line, so う moves down with
        // it.
        row("no closing punctuation at a line's start", "あいう。えお", 6,
            {"あい", "う。え", "お"});
        row("no small kana at a line's start", "あいうっか", 6, {"あい", "うっか"});
        row("no long vowel mark at a line's start", "アイコー", 6, {"アイ", "コー"});
        // "あい（" would fit exactly, yet the bracket moves down to what it opens. In the same way え
        // moves down to keep ） off a line's start.
        row("no opening bracket at a line's end", "あい（うえ）", 6, {"あい", "（う", "え）"});
        row("a number and its counter kept together", "ポートを 2 つ", 10, {"ポートを", "2 つ"});
        row("... written against it", "あいう1回", 7, {"あいう", "1回"});
        // "あい 1.5" fits in 8 columns, but 倍 does not, so the whole number goes to the next line
        // with it.
        row("... with a fraction", "あい 1.5 倍", 8, {"あい", "1.5 倍"});
        row("... in full-width digits", "あいう２つ", 8, {"あいう", "２つ"});
        // The device's name is 12 columns wide and fills its line. Were its last 0 taken for a
        // number, it would be tied to を.
        row("a word ending in a digit is no number", "ポート /dev/ttyUSB0 を", 12,
            {"ポート", "/dev/ttyUSB0", "を"});
        row("a Latin word inside Japanese kept whole", "あいうえ --sweep を", 10,
            {"あいうえ", "--sweep を"});
        row("a newline always breaks", "a\n\nb", 10, {"a", "", "b"});
        row("nothing", "", 10, {});
    }

    void linesEndWhereTheirLanguageAllows()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(QStringList, lines);
        QStringList wrapped;
        // UTF-32 gives each character one element, also those that are two units in a QString.
        for (const std::u32string& line : wrapText(text.toStdU32String(), columns)) {
            wrapped.append(QString::fromStdU32String(line));
        }
        QCOMPARE(wrapped, lines);
    }

    void aCharacterTakesTheColumnsATerminalGivesIt_data()
    {
        QTest::addColumn<uint>("character");
        QTest::addColumn<int>("columns");
        // Kept as uint in the table and turned back into a character only for the call.
        QTest::newRow("ASCII") << uint(U'a') << 1;
        QTest::newRow("Latin-1") << uint(U'é') << 1;
        QTest::newRow("hiragana") << uint(U'あ') << 2;
        QTest::newRow("katakana") << uint(U'ア') << 2;
        QTest::newRow("kanji") << uint(U'漢') << 2;
        QTest::newRow("ideographic full stop") << uint(U'。') << 2;
        QTest::newRow("full-width parenthesis") << uint(U'（') << 2;
        QTest::newRow("ideographic space") << uint(U'　') << 2;
        QTest::newRow("half-width katakana") << uint(U'ｱ') << 1;
        QTest::newRow("an ideograph past the basic plane") << uint(U'𠀋') << 2;
    }

    void aCharacterTakesTheColumnsATerminalGivesIt()
    {
        QFETCH(uint, character);
        QFETCH(int, columns);
        QCOMPARE(terminalColumns(static_cast<char32_t>(character)), columns);
    }
};

ORLEND_TEST_GUILESS_MAIN(TextWrappingTest)
#include "tst_textwrapping.moc"
