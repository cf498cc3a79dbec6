// The receive buffer: bounded, the first bytes kept in order, its overflow
// told once per filling.
#include "ReceiveBuffer.h"
#include "TestSuite.h"

#include <QTest>

namespace {

constexpr std::size_t kSize = ReceiveBuffer::kSize;

} // namespace

class ReceiveBufferTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheFirstBytesInOrderUpToItsSize_data()
    {
        QTest::addColumn<QList<QByteArray>>("arrivals");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<int>("overflowsTold");

        const QByteArray full(kSize, 'a');
        // Five and sixteen bytes make 21, so this row also needs kSize to be at least that.
        QTest::newRow("replies that fit") << QList<QByteArray>{":ok\r\n", "00001000.000000\n"}
                                          << QByteArray(":ok\r\n00001000.000000\n") << 0;
        QTest::newRow("exactly full") << QList<QByteArray>{full} << full << 0;
        // One byte of room is left when two arrive: b is stored and c is lost, so an arrival can
        // be kept in part and still report an overflow.
        QTest::newRow("one byte past, within an arrival")
            << QList<QByteArray>{full.left(kSize - 1), "bc"} << full.left(kSize - 1) + "b" << 1;
        // The lone b already overflows the full buffer; the 5000 bytes after it are lost without
        // another report, so the sum is 1 and not 2.
        QTest::newRow("more after the overflow, told once")
            << QList<QByteArray>{full, "b", QByteArray(5000, 'c')} << full << 1;
    }

    void keepsTheFirstBytesInOrderUpToItsSize()
    {
        QFETCH(QList<QByteArray>, arrivals);
        QFETCH(QByteArray, kept);
        QFETCH(int, overflowsTold);

        ReceiveBuffer buffer;
        int told = 0;
        for (const QByteArray& arrival : arrivals) {
            // The flag adds one for an arrival that reports an overflow, so told counts the
            // reports over the whole row.
            told += buffer.keep(std::string_view(arrival.data(), arrival.size())).overflowed;
        }
        // Counted before take, which empties the buffer, as the last check shows.
        QCOMPARE(buffer.count(), static_cast<std::size_t>(kept.size()));
        QCOMPARE(QByteArray::fromStdString(buffer.take()), kept);
        QCOMPARE(told, overflowsTold);
        QCOMPARE(buffer.count(), 0u);
    }

    void anOverflowIsToldAgainOnceTakenFromOrEmptied_data()
    {
        QTest::addColumn<bool>("emptiedByTaking");
        QTest::newRow("taken") << true;
        QTest::newRow("discarded") << false;
    }

    void anOverflowIsToldAgainOnceTakenFromOrEmptied()
    {
        QFETCH(bool, emptiedByTaking);

        ReceiveBuffer buffer;
        QVERIFY(buffer.keep(std::string(kSize + 1, 'a')).overflowed);
        if (emptiedByTaking) {
            buffer.take();
        } else {
            buffer.clear();
        }
        // This overflow is reported only if taking or clearing also ended the first filling's
        // report. The result of all b then shows that no a was left over.
        const ReceiveBuffer::Kept refilled = buffer.keep(std::string(kSize + 1, 'b'));
        QVERIFY(refilled.any);
        QVERIFY(refilled.overflowed);
        QCOMPARE(buffer.take(), std::string(kSize, 'b'));
    }

    void bytesDroppedWholeAreNotKept()
    {
        ReceiveBuffer buffer;
        buffer.keep(std::string(kSize, 'a'));
        // There is no room at all, so unlike in the bc row nothing of this arrival is stored: any
        // is false while overflowed is true.
        const ReceiveBuffer::Kept dropped = buffer.keep("b");
        QVERIFY(!dropped.any);
        QVERIFY(dropped.overflowed);
    }

    void theThresholdIsReachedAtItsCount_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("reached");

        // Five held bytes are more than 0 or -1, yet neither threshold counts as reached. A plain
        // count >= threshold would get this row and the negative one wrong.
        QTest::newRow("none asked for, bytes held") << 0 << 5 << false;
        QTest::newRow("one, nothing held") << 1 << 0 << false;
        QTest::newRow("one, one held") << 1 << 1 << true;
        QTest::newRow("five, four held") << 5 << 4 << false;
        QTest::newRow("five, five held") << 5 << 5 << true;
        QTest::newRow("negative") << -1 << 5 << false;
    }

    void theThresholdIsReachedAtItsCount()
    {
        QFETCH(int, threshold);
        QFETCH(int, held);
        QFETCH(bool, reached);

        ReceiveBuffer buffer;
        buffer.keep(std::string(static_cast<std::size_t>(held), 'x'));
        QCOMPARE(buffer.reaches(threshold), reached);
    }
};

ORLEND_TEST_APPLESS_MAIN(ReceiveBufferTest)
#include "tst_receivebuffer.moc"
