/*
 * Reads a table of listen addresses as text and compares what each becomes, written back as text,
 * with what is expected, and whether it counts as loopback. A refused text yields no address,
 * which is turned into an empty string, so one comparison covers both outcomes.
 */
#include "ListenAddress.h"
#include "TestSuite.h"

#include <QTest>

namespace {
// The port a server gives where the text names none.
constexpr quint16 kDefaultPort = 4532;
} // namespace

class ListenAddressTest : public QObject
{
    Q_OBJECT

private slots:
    // In the rows of refused texts the loopback column is never compared; its false only fills the
    // place.
    void addressesAreReadOrRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // "" when refused
        QTest::addColumn<bool>("loopback");

        QTest::newRow("the default") << ""
                                     << "127.0.0.1:4532" << true;
        // A number alone is a port, and the host stays the loopback address.
        QTest::newRow("a port") << "4533"
                                << "127.0.0.1:4533" << true;
        QTest::newRow("an address and port") << "192.0.2.7:4532"
                                             << "192.0.2.7:4532" << false;
        QTest::newRow("IPv6 loopback") << "[::1]:4532"
                                       << "[::1]:4532" << true;
        QTest::newRow("all interfaces") << "0.0.0.0:4532"
                                        << "0.0.0.0:4532" << false;
        QTest::newRow("port 0") << "0"
                                << "" << false;
        // One more than 16 bits can hold.
        QTest::newRow("port too high") << "65536"
                                       << "" << false;
        // Needs a system whose resolver knows localhost, and an IPv4 result.
        QTest::newRow("a name, through the resolver") << "localhost:4532"
                                                      << "127.0.0.1:4532" << true;
        // What is written back is the short form, not the text as given.
        QTest::newRow("IPv6 in its long form") << "[0:0:0:0:0:0:0:1]:4532"
                                               << "[::1]:4532" << true;
        QTest::newRow("IPv6 everywhere") << "[::]:4532"
                                         << "[::]:4532" << false;
        QTest::newRow("an empty host") << ":4532"
                                       << "" << false;
        QTest::newRow("no port") << "127.0.0.1:"
                                 << "" << false;
        QTest::newRow("words") << "anywhere"
                               << "" << false;
    }

    void addressesAreReadOrRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(bool, loopback);

        const std::optional<ListenAddress> address = parseListenAddress(text, kDefaultPort);
        // A null QString equals an empty one, so a refusal matches "".
        QCOMPARE(address ? address->toString() : QString(), expected);
        if (address) {
            QCOMPARE(address->isLoopback(), loopback);
        }
    }
};

ORLEND_TEST_GUILESS_MAIN(ListenAddressTest)
#include "tst_listenaddress.moc"
