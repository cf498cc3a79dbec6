// What the Win32 communications API reports, to OnComm codes.
#include "CommEvents.h"
#include "Win32CommEvents.h"

#include <QTest>

using namespace Win32Comm;

class Win32CommEventsTest : public QObject
{
    Q_OBJECT

private slots:
    void eachReportIsItsCode_data()
    {
        QTest::addColumn<quint32>("mask");
        QTest::addColumn<quint32>("errors");
        QTest::addColumn<QList<int>>("events");

        const auto row = [](const char* name, quint32 mask, quint32 errors, QList<int> events) {
            QTest::newRow(name) << mask << errors << events;
        };
        row("break", EV_BREAK | EV_ERR, CE_BREAK, {CommEvents::comEventBreak});
        row("framing", EV_ERR, CE_FRAME, {CommEvents::comEventFrame});
        row("overrun", EV_ERR, CE_OVERRUN, {CommEvents::comEventOverrun});
        row("receive overflow", EV_ERR, CE_RXOVER, {CommEvents::comEventRxOver});
        row("parity", EV_ERR, CE_RXPARITY, {CommEvents::comEventRxParity});
        row("transmit full", EV_ERR, CE_TXFULL, {CommEvents::comEventTxFull});
        row("CTS", EV_CTS, 0, {CommEvents::comEvCTS});
        row("DSR", EV_DSR, 0, {CommEvents::comEvDSR});
        row("carrier", EV_RLSD, 0, {CommEvents::comEvCD});
        row("ring", EV_RING, 0, {CommEvents::comEvRing});
        row("transmit queue empty", EV_TXEMPTY, 0, {CommEvents::comEvSend});
        row("characters received", EV_RXCHAR, 0, {CommEvents::comEvReceive});
        row("errors come first", EV_RXCHAR | EV_CTS | EV_ERR, CE_FRAME | CE_RXPARITY,
            {CommEvents::comEventFrame, CommEvents::comEventRxParity, CommEvents::comEvCTS,
             CommEvents::comEvReceive});
        row("nothing", 0, 0, {});
    }

    void eachReportIsItsCode()
    {
        QFETCH(quint32, mask);
        QFETCH(quint32, errors);
        QFETCH(QList<int>, events);

        const std::vector<std::int16_t> raised = commEventsFrom(mask, errors, true, true);
        QCOMPARE(QList<int>(raised.begin(), raised.end()), events);
    }

    void thresholdsOfZeroSilenceTheOrdinaryEvents()
    {
        QVERIFY(commEventsFrom(EV_TXEMPTY | EV_RXCHAR, 0, false, false).empty());
    }
};

QTEST_GUILESS_MAIN(Win32CommEventsTest)
#include "tst_win32commevents.moc"
