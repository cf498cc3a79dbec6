/*
 * Checks parsePortSettings on texts that give baud rate, parity, data bits and stop bits,
 * separated by commas. One table pairs texts with the fields they must yield; the other holds
 * texts for which there must be no result.
 */
#include "PortSettings.h"
#include "TestSuite.h"

#include <QTest>

Q_DECLARE_METATYPE(PortSettings::Parity)
Q_DECLARE_METATYPE(PortSettings::StopBits)

class PortSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsLineSettings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("baud");
        QTest::addColumn<PortSettings::Parity>("parity");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<PortSettings::StopBits>("stopBits");

        QTest::newRow("the program's own") << "9600,n,8,1" << 9600 << PortSettings::Parity::None
                                           << 8 << PortSettings::StopBits::One;
        // Parity letters are taken in either case: E here, n and o in the rows around.
        QTest::newRow("even, 7 bits, 2 stop")
            << "19200,E,7,2" << 19200 << PortSettings::Parity::Even << 7
            << PortSettings::StopBits::Two;
        QTest::newRow("odd, one and a half") << "1200,o,5,1.5" << 1200 << PortSettings::Parity::Odd
                                             << 5 << PortSettings::StopBits::OneAndHalf;
        QTest::newRow("mark") << "300,m,8,1" << 300 << PortSettings::Parity::Mark << 8
                              << PortSettings::StopBits::One;
        QTest::newRow("space") << "300,s,8,1" << 300 << PortSettings::Parity::Space << 8
                               << PortSettings::StopBits::One;
    }

    void readsLineSettings()
    {
        QFETCH(QString, text);
        QFETCH(int, baud);
        QFETCH(PortSettings::Parity, parity);
        QFETCH(int, dataBits);
        QFETCH(PortSettings::StopBits, stopBits);

        const auto settings = parsePortSettings(text.toStdString());
        // Returns from the test on failure, so the dereference below is reached only with a value.
        QVERIFY(settings);
        // The second pair of parentheses keeps the commas inside the braces from being taken as
        // separators of macro arguments.
        QVERIFY((*settings == PortSettings{baud, parity, dataBits, stopBits}));
    }

    // Apart from the empty text, each row spoils one thing in an otherwise valid text, so a row
    // that is accepted points to the rule that gave way.
    void refusesMalformedSettings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("three fields") << "9600,n,8";
        QTest::newRow("five fields") << "9600,n,8,1,x";
        QTest::newRow("unknown parity") << "9600,x,8,1";
        QTest::newRow("nine data bits") << "9600,n,9,1";
        QTest::newRow("four data bits") << "9600,n,4,1";
        QTest::newRow("three stop bits") << "9600,n,8,3";
        QTest::newRow("zero baud") << "0,n,8,1";
        QTest::newRow("baud with letters") << "96k,n,8,1";
        // Blanks are not skipped, not even after a comma.
        QTest::newRow("spaces") << "9600, n, 8, 1";
    }

    void refusesMalformedSettings()
    {
        QFETCH(QString, text);
        QVERIFY(!parsePortSettings(text.toStdString()));
    }
};

ORLEND_TEST_GUILESS_MAIN(PortSettingsTest)
#include "tst_portsettings.moc"
