/*
 * Checks eventsBetween, which compares two readings of the driver's line counters and returns the
 * events to raise. The table starts from a fresh LineCounters and moves one or several counters; a
 * separate test covers a counter that wraps round.
 */
#include "CommEvents.h"
#include "LineCounters.h"
#include "TestSuite.h"

#include <QTest>

using Events = std::vector<std::int16_t>;
Q_DECLARE_METATYPE(Events)

namespace {

// Counters as the driver might report them, each counter set on its own.
LineCounters with(std::uint64_t LineCounters::*counter, std::uint64_t value)
{
    LineCounters counters;
    counters.*counter = value;
    return counters;
}

} // namespace

class LineCountersTest : public QObject
{
    Q_OBJECT

private slots:
    void eachCounterThatMovesRaisesItsEvent_data()
    {
        QTest::addColumn<LineCounters>("after");
        QTest::addColumn<Events>("expected");

        QTest::newRow("nothing changed") << LineCounters{} << Events{};
        // Three framing errors between two readings give one event: what counts is that the
        // counter moved, not by how much.
        QTest::newRow("framing error") << with(&LineCounters::frame, 3) << Events{1004};
        QTest::newRow("parity error") << with(&LineCounters::parity, 1) << Events{1009};
        QTest::newRow("break") << with(&LineCounters::breaks, 1) << Events{1001};
        QTest::newRow("UART overrun") << with(&LineCounters::overrun, 1) << Events{1006};
        QTest::newRow("driver buffer overrun")
            << with(&LineCounters::bufferOverrun, 1) << Events{1008};
        QTest::newRow("CTS change") << with(&LineCounters::cts, 1) << Events{3};
        QTest::newRow("DSR change") << with(&LineCounters::dsr, 2) << Events{4};
        QTest::newRow("CD change") << with(&LineCounters::dcd, 1) << Events{5};
        QTest::newRow("ring") << with(&LineCounters::ring, 1) << Events{6};

        LineCounters many;
        many.frame = 10;
        many.parity = 4;
        many.cts = 1;
        many.breaks = 1;
        // The order of the result is fixed by the function, not by the order in which the fields
        // are set here.
        QTest::newRow("several at once, errors first") << many << Events{1001, 1004, 1009, 3};
    }

    void eachCounterThatMovesRaisesItsEvent()
    {
        QFETCH(LineCounters, after);
        QFETCH(Events, expected);
        QCOMPARE(eventsBetween(LineCounters{}, after), expected);
    }

    void aCounterThatWrapsStillCounts()
    {
        // The count falls from 4294967295 to 2, as a 32-bit counter does after three more errors.
        // Asking whether after is greater than before would miss it.
        const LineCounters before = with(&LineCounters::frame, 0xFFFFFFFFu);
        const LineCounters after = with(&LineCounters::frame, 2);
        QCOMPARE(eventsBetween(before, after), Events{CommEvents::comEventFrame});
    }
};

ORLEND_TEST_GUILESS_MAIN(LineCountersTest)
#include "tst_linecounters.moc"
