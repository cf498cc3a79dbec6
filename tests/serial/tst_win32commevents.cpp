// What the Win32 communications API reports, to OnComm codes.
#include "CommEvents.h"
#include "TestSuite.h"
#include "Win32CommEvents.h"

#include <QTest>

using namespace Win32Comm;

// Table test of commEventsFrom. Each row pairs the event mask and error bits of one report with
// the exact list of codes it must give, in order.
class Win32CommEventsTest : public QObject
{
    Q_OBJECT

private slots:
    void eachReportIsItsCode_data()
    {
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<quint32>("errors");
        QTest::addColumn<QList<int>>("events");

        // The typed parameters turn a plain 0 into quint32 before it is streamed; Qt Test aborts
        // when a value's type differs from its column's.
        const auto row = [](const char* name, quint32 mask, quint32 errors, QList<int> events) {
            QTest::newRow(name) << mask << errors << events;
        };
        // Both kEvBreak and kEvErr are set here, yet a break must come out as one code, not two.
        row("break", kEvBreak | kEvErr, kCeBreak, {CommEvents::comEventBreak});
        row("framing", kEvErr, kCeFrame, {CommEvents::comEventFrame});
        row("overrun", kEvErr, kCeOverrun, {CommEvents::comEventOverrun});
        row("receive overflow", kEvErr, kCeRxover, {CommEvents::comEventRxOver});
        row("parity", kEvErr, kCeRxparity, {CommEvents::comEventRxParity});
        row("transmit full", kEvErr, kCeTxfull, {CommEvents::comEventTxFull});
        row("CTS", kEvCts, 0, {CommEvents::comEvCTS});
        row("DSR", kEvDsr, 0, {CommEvents::comEvDSR});
        row("carrier", kEvRlsd, 0, {CommEvents::comEvCD});
        row("ring", kEvRing, 0, {CommEvents::comEvRing});
        row("transmit queue empty", kEvTxempty, 0, {CommEvents::comEvSend});
        row("characters received", kEvRxchar, 0, {CommEvents::comEvReceive});
        // The comparison respects order, so this row fixes the sequence: both errors first, then
        // CTS, then receive.
        row("errors come first", kEvRxchar | kEvCts | kEvErr, kCeFrame | kCeRxparity,
            {CommEvents::comEventFrame, CommEvents::comEventRxParity, CommEvents::comEvCTS,
             CommEvents::comEvReceive});
        row("nothing", 0, 0, {});
    }

    void eachReportIsItsCode()
    {
        QFETCH(quint32, mask);
        QFETCH(quint32, errors);
        QFETCH(QList<int>, events);

        // The two true flags let send and receive events through.
        const std::vector<std::int16_t> raised = commEventsFrom(mask, errors, true, true);
        QCOMPARE(QList<int>(raised.begin(), raised.end()), events);
    }

    void thresholdsOfZeroSilenceTheOrdinaryEvents()
    {
        // The same two bits give comEvSend and comEvReceive in the table above, so only the false
        // flags can account for the empty result.
        QVERIFY(commEventsFrom(kEvTxempty | kEvRxchar, 0, false, false).empty());
    }
};

ORLEND_TEST_GUILESS_MAIN(Win32CommEventsTest)
#include "tst_win32commevents.moc"
