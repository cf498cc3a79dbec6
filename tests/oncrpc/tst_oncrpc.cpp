// ONC RPC below the sockets: records split anywhere and bounded, XDR read
// no further than what came, and the portmapper's answers.
#include "Portmapper.h"
#include "RecordMarking.h"
#include "RpcMessage.h"
#include "RpcTestMessages.h"
#include "TestSuite.h"
#include "Xdr.h"

#include <QTest>

// Checks three layers of ONC RPC on bytes in memory: the record reader that puts a stream's
// fragments together, the XDR reader that takes values out of a message, and the portmapper that
// answers calls. A fragment starts with a 4-byte mark whose top bit means "last" and whose other
// 31 bits give the length. The reader is fed with take and emptied with next, in turns, as it
// holds a finished record back until it is fetched. The declaration lets byte strings be columns
// of the tables.
Q_DECLARE_METATYPE(std::string)

class OncRpcTest : public QObject
{
    Q_OBJECT

private slots:
    void recordsAreGatheredHoweverTheStreamIsSplit()
    {
        // The marks are 3 without the top bit and 2 with it, so "abc" and "de" must come out as
        // one record, "abcde".
        const std::string first = markedRecord("first record");
        // Two fragments, the second the last.
        const std::string second = words({3}) + "abc" + words({0x8000'0002}) + "de";
        const std::string stream = first + second;
        // One byte at a time splits even the marks, 3 and 7 cut across marks and data alike, and
        // 1000 hands over both records at once.
        for (std::size_t piece : {1u, 3u, 7u, 1000u}) {
            RecordReader reader(1024);
            std::vector<std::string> records;
            for (std::size_t at = 0; at < stream.size(); at += piece) {
                std::string_view bytes = std::string_view(stream).substr(at, piece);
                while (!bytes.empty()) {
                    // take may stop before the end of what it is given, so its count is cut off
                    // and the rest offered again once the finished records are fetched.
                    bytes.remove_prefix(reader.take(bytes));
                    QVERIFY(!reader.broken());
                    std::string record;
                    while (reader.next(record)) {
                        records.push_back(record);
                    }
                }
            }
            QCOMPARE(records, (std::vector<std::string>{"first record", "abcde"}));
            // After the last byte nothing may be left half gathered.
            QVERIFY(!reader.midRecord());
        }
    }

    void aRecordPastItsBoundBreaksTheStream_data()
    {
        QTest::addColumn<std::string>("bytes");
        // The top bit is the "last" flag; the rest promises 2,147,483,647 bytes, and the mark
        // alone must be enough to refuse them.
        QTest::newRow("a mark promising 2 GB") << words({0xffff'ffff});
        // 600 and 0x200, which is 512, are each within the bound of 1024, but together they make
        // 1112. The second mark breaks the stream before any of its data came.
        QTest::newRow("fragments past the bound")
            << words({600}) + std::string(600, 'x') + words({0x8000'0200});
        // No fragment here carries data or ends the record, so a bound on the data alone would
        // never be reached, however many marks came.
        QTest::newRow("empty fragments piling up") << [] {
            std::string marks;
            for (int i = 0; i < 300; ++i) {
                marks += words({0});
            }
            return marks;
        }();
    }
    void aRecordPastItsBoundBreaksTheStream()
    {
        QFETCH(std::string, bytes);
        RecordReader reader(1024);
        reader.take(bytes);
        QVERIFY(reader.broken());
        std::string record;
        QVERIFY(!reader.next(record));
    }

    void theReaderTakesUpToARecordsEndAndNothingMoreUntilItIsTaken()
    {
        const std::string first = words({1}) + "a" + words({0x8000'0002}) + "bc";
        const std::string stream = first + markedRecord("next");
        const std::string_view rest = std::string_view(stream).substr(first.size());
        RecordReader reader(1024);
        // The first record ends after 4 + 1 + 4 + 2 = 11 bytes, and take stops there although the
        // next one follows in the same bytes.
        QCOMPARE(reader.take(stream), first.size());
        // Nothing is taken while the finished record waits, so the caller must keep these bytes
        // and offer them again.
        QCOMPARE(reader.take(rest), std::size_t{0});
        std::string record;
        QVERIFY(reader.next(record));
        QCOMPARE(record, std::string("abc"));
        QVERIFY(!reader.next(record));
        QCOMPARE(reader.take(rest), rest.size());
        QVERIFY(reader.next(record));
        QCOMPARE(record, std::string("next"));
    }

    void xdrReadsNoFurtherThanWhatCame()
    {
        const std::string cutShort = words({8}) + "abc";
        XdrReader in(cutShort);
        QVERIFY(!in.opaque(100)); // promises 8, 3 came
        QVERIFY(!in.ok());
        QVERIFY(!in.word()); // and nothing after
        // XDR fills opaque data up to a multiple of four: 5 bytes are followed by 3 of padding.
        // The 7 is read correctly only if the padding is skipped too.
        const std::string padded = words({5}) + "abcde" + std::string(3, '\0') + words({7});
        XdrReader longer(padded);
        QCOMPARE(longer.opaque(100).value_or(""), std::string_view("abcde"));
        QCOMPARE(longer.word().value_or(0), 7u);
        XdrReader bounded(padded);
        // All 5 bytes are there, but the caller allows 4, and the length is refused for that
        // alone.
        QVERIFY(!bounded.opaque(4));
    }

    void thePortmapperAnswers_data()
    {
        QTest::addColumn<std::uint32_t>("version");
        QTest::addColumn<std::uint32_t>("procedure");
        QTest::addColumn<std::string>("arguments");
        QTest::addColumn<std::uint32_t>("acceptStat");
        QTest::addColumn<std::string>("results");
        // The words are program, version, protocol and port; 6 is TCP and 17 is UDP. The port
        // means nothing in a question and is zero.
        const std::string getCore = words({0x0607AF, 1, 6, 0});
        QTest::newRow("GETPORT of the core program over TCP")
            << 2u << 3u << getCore << 0u << words({1024});
        QTest::newRow("GETPORT over UDP: none")
            << 2u << 3u << words({0x0607AF, 1, 17, 0}) << 0u << words({0});
        // As a classic portmapper: the program's port, whose PROG_MISMATCH
        // then says which versions it serves.
        QTest::newRow("GETPORT of another version: the program's port")
            << 2u << 3u << words({0x0607AF, 2, 6, 0}) << 0u << words({1024});
        QTest::newRow("GETPORT of a program not mapped: none")
            << 2u << 3u << words({0x0607B0, 1, 6, 0}) << 0u << words({0});
        QTest::newRow("NULL") << 2u << 0u << std::string() << 0u << std::string();
        // A list in XDR: a 1 before each mapping of four words, and a 0 to end it.
        QTest::newRow("DUMP") << 2u << 4u << std::string() << 0u
                              << words({1, 100000, 2, 6, 111, 1, 0x0607AF, 1, 6, 1024, 0});
        // The call itself is accepted, and the single word 0 is its result, "false".
        QTest::newRow("SET is refused") << 2u << 1u << words({7, 1, 6, 99}) << 0u << words({0});
        QTest::newRow("UNSET is refused") << 2u << 2u << words({7, 1, 6, 99}) << 0u << words({0});
        // Status 2 is a version mismatch, and its two words are the lowest and the highest version
        // served, both 2.
        QTest::newRow("version 3 (rpcbind's)") << 3u << 3u << getCore << 2u << words({2, 2});
        QTest::newRow("version 4") << 4u << 4u << std::string() << 2u << words({2, 2});
        QTest::newRow("an unknown procedure") << 2u << 9u << std::string() << 3u << std::string();
        // Two of the four words came, which is answered with status 4, arguments that cannot be
        // decoded, and no result.
        QTest::newRow("GETPORT cut short")
            << 2u << 3u << words({0x0607AF, 1}) << 4u << std::string();
    }
    void thePortmapperAnswers()
    {
        QFETCH(std::uint32_t, version);
        QFETCH(std::uint32_t, procedure);
        QFETCH(std::string, arguments);
        QFETCH(std::uint32_t, acceptStat);
        QFETCH(std::string, results);
        const Portmapper::Mapping mappings[] = {{100000, 2, 6, 111}, {0x0607AF, 1, 6, 1024}};
        const std::string message = callMessage(77, 100000, version, procedure, arguments);
        // The call is read, answered and the answer read back, and 77 must return as the id by
        // which a client matches a reply to its call.
        const Reply reply = readReply(Portmapper::reply(readRpcCall(message).call, mappings));
        QCOMPARE(reply.xid, 77u);
        QCOMPARE(reply.acceptStat, acceptStat);
        QCOMPARE(reply.results, results);
    }
};

ORLEND_TEST_APPLESS_MAIN(OncRpcTest)
#include "tst_oncrpc.moc"
