/*
 * Checks how a list of named frequencies is written to CSV and read back, and how such lists are
 * changed, merged and kept within their limit. Reading returns the memories and the problems side
 * by side, each problem with its kind and line, so a bad row need not cost the good ones; the
 * tests look at both halves. Qt Test runs each method ending in _data first, then the method of
 * the same name once for each row it made. Everything happens in memory, and no test depends on
 * another.
 */
#include "MemoryCsv.h"
#include "TestSuite.h"

#include <QTest>

using Kind = MemoryCsvProblem::Kind;

class MemoryCsvTest : public QObject
{
    Q_OBJECT

private slots:
    // Each name holds something a careless writer or reader would lose: a comma, quotes,
    // characters of several bytes, spaces at the ends. The last is exactly kLongestMemoryName
    // characters but two bytes more than that, since its final character takes three, so the limit
    // counts characters and not bytes.
    void namesOfEveryKindComeBackAsTheyWere()
    {
        const FrequencyMemories memories{
            {"FT8 40m", 7'074'000},
            {"comma, in it", 10'136'000},
            {"a \"quoted\" name", 14'074'000},
            {"四十メートル　CW", 7'010'000},
            {" padded ", 0},
            {std::string(kLongestMemoryName - 1, 'x') + "四", 5},
        };
        const std::string csv = writeMemoryCsv(memories);
        // The writer ends the header with CR LF, while the reader takes a bare LF as well.
        QVERIFY(csv.starts_with("name,hertz\r\n"));
        const MemoryCsvRead read = readMemoryCsv(csv);
        QVERIFY(read.problems.empty());
        QCOMPARE(read.memories, memories);
    }

    void whatSpreadsheetsWriteIsRead()
    {
        // A byte-order mark, a quoted header, mixed line ends and an empty line are all taken
        // without a problem. The suffixes multiply: 7.074M is 7'074'000 and 10136k is 10'136'000.
        const MemoryCsvRead read = readMemoryCsv("\xEF\xBB\xBF\"name\",\"hertz\"\n"
                                                 "40m,7.074M\n"
                                                 "\n"
                                                 "30m,10136k\r\n"
                                                 "40m,7074500\n");
        QVERIFY(read.problems.empty());
        // A name given twice keeps its place and takes the later frequency.
        QCOMPARE(read.memories, (FrequencyMemories{{"40m", 7'074'500}, {"30m", 10'136'000}}));
    }

    void aMalformedRowIsToldByItsLineAndTheRestIsRead_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<int>("kind");

        QTest::newRow("one field") << QByteArray("lonely") << int(Kind::WrongFieldCount);
        QTest::newRow("three fields") << QByteArray("a,1,2") << int(Kind::WrongFieldCount);
        QTest::newRow("no name") << QByteArray(",7074000") << int(Kind::EmptyName);
        QTest::newRow("not a number") << QByteArray("x,seven") << int(Kind::BadHertz);
        // A decimal point is not wrong in itself, as 7.074M is read; what counts is whether whole
        // hertz come out.
        QTest::newRow("a fraction of a hertz") << QByteArray("x,7074000.5") << int(Kind::BadHertz);
        QTest::newRow("negative") << QByteArray("x,-5") << int(Kind::BadHertz);
        // 2^31, one more than a signed 32-bit number can hold.
        QTest::newRow("beyond any dial") << QByteArray("x,2147483648") << int(Kind::BadHertz);
        // Quoted, so that the commas do not split the field and the number itself is what gets
        // refused.
        QTest::newRow("group separators") << QByteArray("x,\"7,074,000\"") << int(Kind::BadHertz);
        QTest::newRow("a name too long")
            << QByteArray(kLongestMemoryName + 1, 'x') + ",1" << int(Kind::BadName);
        // The length is given because the literal would otherwise end at its NUL: a, NUL, b, comma
        // and 1 make 5 bytes.
        QTest::newRow("a NUL in a name") << QByteArray("a\0b,1", 5) << int(Kind::BadName);
        QTest::newRow("a tab in a name") << QByteArray("a\tb,1") << int(Kind::BadName);
    }

    void aMalformedRowIsToldByItsLineAndTheRestIsRead()
    {
        QFETCH(QByteArray, row);
        QFETCH(int, kind);
        // A name on two lines is no memory's (it would list as two), and
        // takes two lines of the file.
        const std::string csv =
            "name,hertz\n\"first\nof two lines\",1000\n" + row.toStdString() + "\nlast,2000\n";
        const MemoryCsvRead read = readMemoryCsv(csv);
        // The row after the two bad ones is read, so the reader finds its place again after each.
        QCOMPARE(read.memories, (FrequencyMemories{{"last", 2000}}));
        QCOMPARE(read.problems.size(), std::size_t(2));
        QCOMPARE(int(read.problems[0].kind), int(Kind::BadName));
        QCOMPARE(read.problems[0].line, 2);
        QCOMPARE(int(read.problems[1].kind), kind);
        QCOMPARE(read.problems[1].line, 4); // the quoted name took two lines
        // The problem carries the row as it stood in the file, with its quotes.
        QCOMPARE(read.problems[1].text, row.toStdString());
    }

    // A file in another encoding is never read as other names than it holds.
    void aFileThatIsNotUtf8IsRefusedWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        // 「ア」 and 「、」 in Shift-JIS (CP932), as a Japanese spreadsheet writes them.
        QTest::newRow("Shift-JIS")
            << QByteArray("name,hertz\r\n\x83\x41,1000\r\n\x81\x41,2000\r\n") << 2;
        // The bad byte comes after a valid row, which must not be kept either.
        QTest::newRow("Latin-1 on the third line")
            << QByteArray("name,hertz\nforty,7074000\ncaf\xe9,1000\n") << 3;
        // Two bytes for a character that fits in one, which UTF-8 forbids.
        QTest::newRow("an overlong form") << QByteArray("name,hertz\n\xc0\xaf,1\n") << 2;
        // These bytes would give U+D800, half of a UTF-16 pair and no character by itself.
        QTest::newRow("a surrogate") << QByteArray("name,hertz\n\xed\xa0\x80,1\n") << 2;
        // These would give U+110000, the first value past the end of Unicode.
        QTest::newRow("past U+10FFFF") << QByteArray("name,hertz\n\xf4\x90\x80\x80,1\n") << 2;
        // Two bytes of a character that needs three, with the file ending before the last.
        QTest::newRow("cut short at the end") << QByteArray("name,hertz\n\xe3\x82") << 2;
    }

    void aFileThatIsNotUtf8IsRefusedWhole()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        const MemoryCsvRead read = readMemoryCsv(std::string_view(text.constData(), text.size()));
        QVERIFY(read.memories.empty());
        QCOMPARE(read.problems.size(), std::size_t(1));
        QCOMPARE(read.problems[0].kind, MemoryCsvProblem::Kind::NotUtf8);
        QCOMPARE(read.problems[0].line, line);
    }

    void utf8OfEveryLengthIsRead()
    {
        // Two, three and four bytes, with and without the byte-order mark.
        const std::string names = "name,hertz\nÅngström,1\n四十メートル,2\n🎙,3\n";
        // The mark has to be dropped before the header is compared, or the first column would not
        // be called name.
        for (const std::string& text : {names, "\xEF\xBB\xBF" + names}) {
            const MemoryCsvRead read = readMemoryCsv(text);
            QVERIFY(read.problems.empty());
            QCOMPARE(read.memories,
                     (FrequencyMemories{{"Ångström", 1}, {"四十メートル", 2}, {"🎙", 3}}));
        }
    }

    void aFileWithoutItsHeaderOrEndingInsideAQuoteIsSaid()
    {
        const MemoryCsvRead noHeader = readMemoryCsv("40m,7074000\n30m,10136000\n");
        // Without a header the first line is taken as a memory, not skipped, so both rows are
        // there although the problem is told.
        QCOMPARE(noHeader.memories.size(), std::size_t(2));
        QCOMPARE(noHeader.problems.size(), std::size_t(1));
        QCOMPARE(noHeader.problems[0].kind, Kind::NoHeader);
        QCOMPARE(noHeader.problems[0].line, 1);

        const MemoryCsvRead unclosed = readMemoryCsv("name,hertz\n40m,7074000\n\"open,1\n");
        // The open quote swallows the rest of the text, but the rows before it are kept. The
        // problem is told for the line where the quote opens.
        QCOMPARE(unclosed.memories, (FrequencyMemories{{"40m", 7'074'000}}));
        QCOMPARE(unclosed.problems.size(), std::size_t(1));
        QCOMPARE(unclosed.problems[0].kind, Kind::UnclosedQuote);
        QCOMPARE(unclosed.problems[0].line, 3);
    }

    // A name occurs once in a list. Storing under a known name changes the frequency in its place,
    // and renaming to a name in use is refused instead of replacing that memory.
    void memoriesAreStoredRenamedAndRemovedByName()
    {
        FrequencyMemories memories;
        QVERIFY(storeMemory(memories, "a", 1));
        QVERIFY(storeMemory(memories, "b", 2));
        QVERIFY(storeMemory(memories, "a", 3));
        QCOMPARE(memories, (FrequencyMemories{{"a", 3}, {"b", 2}}));
        QVERIFY(!renameMemory(memories, "a", "b")); // taken
        QVERIFY(!renameMemory(memories, "c", "d")); // no such memory
        // Possible only now that c is free; the frequency stays with the memory.
        QVERIFY(renameMemory(memories, "a", "c"));
        QCOMPARE(findMemory(memories, "c")->hertz, 3);
        QVERIFY(removeMemory(memories, "b"));
        // Removing a name that is not there returns false and changes nothing.
        QVERIFY(!removeMemory(memories, "b"));
        QCOMPARE(memories, (FrequencyMemories{{"c", 3}}));
    }

    // The most memories there may be, whichever way they come.
    // One process's change applied to what another made of the same list
    // meanwhile: nobody's change is lost.
    void aChangeIsAppliedToWhatAnotherMadeMeanwhile_data()
    {
        QTest::addColumn<FrequencyMemories>("mine");
        QTest::addColumn<FrequencyMemories>("theirs");
        QTest::addColumn<FrequencyMemories>("merged");
        // The list both started from: {a 1, b 2}.
        QTest::newRow("both add") << FrequencyMemories{{"a", 1}, {"b", 2}, {"c", 3}}
                                  << FrequencyMemories{{"a", 1}, {"b", 2}, {"d", 4}}
                                  << FrequencyMemories{{"a", 1}, {"b", 2}, {"d", 4}, {"c", 3}};
        // The common starting list is what tells a removal from an addition: a is missing from
        // mine but was in the base, so it goes, while d was never in the base, so it stays.
        QTest::newRow("mine removes, theirs adds")
            << FrequencyMemories{{"b", 2}} << FrequencyMemories{{"a", 1}, {"b", 2}, {"d", 4}}
            << FrequencyMemories{{"b", 2}, {"d", 4}};
        // A rename is seen as one name gone and another added, so z comes at the end and not in
        // a's place.
        QTest::newRow("mine renames, theirs changes another")
            << FrequencyMemories{{"z", 1}, {"b", 2}} << FrequencyMemories{{"a", 1}, {"b", 9}}
            << FrequencyMemories{{"b", 9}, {"z", 1}};
        // A change outweighs the other side's removal: a comes back with its new frequency, behind
        // what was left.
        QTest::newRow("mine changes what theirs removed")
            << FrequencyMemories{{"a", 5}, {"b", 2}} << FrequencyMemories{{"b", 2}}
            << FrequencyMemories{{"b", 2}, {"a", 5}};
        // With no change on my side their list is taken as it is, even when it is empty.
        QTest::newRow("nothing of mine")
            << FrequencyMemories{{"a", 1}, {"b", 2}} << FrequencyMemories{} << FrequencyMemories{};
    }

    void aChangeIsAppliedToWhatAnotherMadeMeanwhile()
    {
        QFETCH(FrequencyMemories, mine);
        QFETCH(FrequencyMemories, theirs);
        QFETCH(FrequencyMemories, merged);
        const FrequencyMemories base{{"a", 1}, {"b", 2}};
        // The arguments go base, mine, theirs. The result keeps the order of theirs, with my
        // additions after it.
        QCOMPARE(mergedMemories(base, mine, theirs), std::optional(merged));
    }

    void aListIsBoundedAtTheMostMemories()
    {
        FrequencyMemories full;
        std::string csv = "name,hertz\n";
        for (std::size_t i = 0; i < kMostMemories; ++i) {
            full.push_back({"m" + std::to_string(i), static_cast<std::int64_t>(i)});
            csv += full.back().name + "," + std::to_string(i) + "\n";
        }
        // The list is exactly full here, so the row for m0 gets through only because it replaces.
        const MemoryCsvRead atTheLimit = readMemoryCsv(csv + "m0,5\n");
        QVERIFY(atTheLimit.problems.empty());
        QCOMPARE(atTheLimit.memories.size(), kMostMemories);
        QCOMPARE(atTheLimit.memories.front().hertz, 5); // a name again is no new memory

        const MemoryCsvRead overIt = readMemoryCsv(csv + "one more,1\nand another,2\n");
        // Two rows are too many but there is one problem, at the first of them.
        QCOMPARE(overIt.problems.size(), std::size_t(1));
        QCOMPARE(overIt.problems[0].kind, Kind::TooMany);
        QCOMPARE(overIt.problems[0].line, int(kMostMemories) + 2);

        FrequencyMemories memories = full;
        QVERIFY(!storeMemory(memories, "one more", 1));
        QVERIFY(storeMemory(memories, "m1", 7));
        QCOMPARE(memories.size(), kMostMemories);
        // Gives no list at all instead of one cut off at the limit.
        QVERIFY(!withMemories(full, {{"one more", 1}}));
        // The same name twice in the additions counts once, and the later value wins: m1 stays at
        // index 1 with 8.
        const auto replaced = withMemories(full, {{"m1", 7}, {"m1", 8}});
        QVERIFY(replaced);
        QCOMPARE(replaced->size(), kMostMemories);
        QCOMPARE((*replaced)[1].hertz, 8);
    }

    void memoriesAddedToALongListKeepTheirOrderAndReplaceByName()
    {
        const FrequencyMemories before{{"a", 1}, {"b", 2}};
        // a is replaced where it stands; c is new, is appended once and ends with the later 5. The
        // list passed in is const, and the result is a new one.
        const auto after = withMemories(before, {{"c", 3}, {"a", 4}, {"c", 5}});
        QVERIFY(after);
        QCOMPARE(*after, (FrequencyMemories{{"a", 4}, {"b", 2}, {"c", 5}}));
    }
};

ORLEND_TEST_APPLESS_MAIN(MemoryCsvTest)
#include "tst_memorycsv.moc"
