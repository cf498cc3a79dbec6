/*
 * Feeds event numbers to a CommEventReporter and checks which message boxes it asks for. The
 * reporter gets a RecordingMessageBoxes, so a box becomes an entry in `shown`, with its text and
 * title, and nobody has to dismiss it. The data-driven pairs cover single events; the last test
 * calls report() again from inside a box, through the whileShown hook, to pin down what becomes of
 * errors that arrive while one is on display.
 */
#include "CommEventReporter.h"
#include "RecordingMessageBoxes.h"
#include "TestSuite.h"

#include <QTest>

class CommEventReporterTest : public QObject
{
    Q_OBJECT

private slots:
    void ordinaryEventsPassInSilence_data()
    {
        QTest::addColumn<int>("event");
        // 1 to 7 is the whole silent range: its neighbours 0 and 8 are rows of the error table
        // below and do show a box.
        for (int event = 1; event <= 7; ++event) {
            QTest::addRow("event %d", event) << event;
        }
    }

    void ordinaryEventsPassInSilence()
    {
        QFETCH(int, event);
        RecordingMessageBoxes boxes;
        CommEventReporter reporter(boxes);
        reporter.report(static_cast<std::int16_t>(event));
        QVERIFY(boxes.shown.empty());
    }

    void lineErrorsShowTheirMessageUnderTheApplicationTitle_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("text");

        QTest::newRow("break") << 1001 << "中断信号を受信";
        QTest::newRow("CTS timeout") << 1002 << "CTSタイムアウト";
        QTest::newRow("DSR timeout") << 1003 << "DSRタイムアウト";
        QTest::newRow("framing") << 1004 << "フレーム エラー";
        QTest::newRow("1005 has no row") << 1005 << "その他の通信エラー";
        QTest::newRow("overrun") << 1006 << "ポート オーバーラン";
        QTest::newRow("CD timeout") << 1007 << "CDタイムアウト";
        QTest::newRow("receive overflow") << 1008 << "受信バッファ オーバーフロー";
        QTest::newRow("parity") << 1009 << "パリティ エラー";
        QTest::newRow("transmit full") << 1010 << "送信バッファがいっぱい";
        QTest::newRow("DCB") << 1011 << "予期しないDCBエラー";
        QTest::newRow("zero") << 0 << "その他の通信エラー";
        QTest::newRow("eight") << 8 << "その他の通信エラー";
        QTest::newRow("1000") << 1000 << "その他の通信エラー";
        QTest::newRow("1012") << 1012 << "その他の通信エラー";
        // The largest value std::int16_t holds. The column is an int and the test narrows it, so a
        // greater number would reach the reporter changed.
        QTest::newRow("largest") << 32767 << "その他の通信エラー";
        QTest::newRow("negative") << -1 << "その他の通信エラー";
    }

    void lineErrorsShowTheirMessageUnderTheApplicationTitle()
    {
        QFETCH(int, event);
        QFETCH(QString, text);

        RecordingMessageBoxes boxes;
        CommEventReporter reporter(boxes);
        reporter.report(static_cast<std::int16_t>(event));
        QCOMPARE(boxes.shown.size(), 1u);
        QCOMPARE(QString::fromStdString(boxes.shown[0].text), text);
        QCOMPARE(boxes.shown[0].title, std::string("Orlend"));
    }

    void lostDeviceSaysWhatHappened()
    {
        RecordingMessageBoxes boxes;
        CommEventReporter reporter(boxes);
        reporter.report(1100);
        QCOMPARE(boxes.shown.size(), 1u);
        const QString text = QString::fromStdString(boxes.shown[0].text);
        // 1100 starts with the generic text, as unknown numbers do, but adds a blank line and an
        // explanation.
        QVERIFY(text.startsWith("その他の通信エラー\n\n"));
        QVERIFY(text.contains("ポートを閉じました"));
    }

    void errorsWhileABoxIsOpenAreCoalescedNotStacked()
    {
        RecordingMessageBoxes boxes;
        CommEventReporter reporter(boxes);
        int depth = 0;
        // What a modal loop would let through while the first box is open.
        boxes.whileShown = [&] {
            ++depth;
            for (int i = 0; i < 1000; ++i) {
                reporter.report(1004);
            }
            reporter.report(1009);
            reporter.report(2);
            --depth;
        };
        reporter.report(1004);

        QCOMPARE(depth, 0);
        // The first 1004 shows at once, the 1000 repeats share one box that counts them, 1009 gets
        // a box without a count, and event 2 adds nothing.
        QCOMPARE(boxes.shown.size(), 3u);
        QCOMPARE(boxes.shown[0].text, std::string("フレーム エラー"));
        QCOMPARE(boxes.shown[1].text,
                 std::string(
                     "フレーム エラー\n\n（前のメッセージを表示している間に 1000 回起きました）"));
        QCOMPARE(boxes.shown[2].text, std::string("パリティ エラー"));

        // With nothing left waiting, an error shows at once again, even one equal to the last
        // shown.
        reporter.report(1009);
        QCOMPARE(boxes.shown.size(), 4u);
    }
};

ORLEND_TEST_GUILESS_MAIN(CommEventReporterTest)
#include "tst_commeventreporter.moc"
