#pragma once

#include <QByteArray>
#include <QList>
#include <QTest>

// What a device may send, as test rows of pieces arriving one after another:
// every platform's port hands each row back exactly, in order.
inline void addArrivingBytesRows()
{
    QTest::addColumn<QList<QByteArray>>("pieces");

    QTest::newRow("a reply ending in LF") << QList<QByteArray>{"00001000.000000\n"};
    QTest::newRow("a reply ending in CR LF") << QList<QByteArray>{":r23=100000,0.\r\n"};
    QTest::newRow("a reply in pieces") << QList<QByteArray>{":r", "00=60", ".\r", "\n"};
    // What a terminal would take as flow control, signals or the end of
    // input, and bytes with the top bit set.
    QTest::newRow("control bytes")
        << QList<QByteArray>{QByteArray("\x11\x13\x03\x04\x1a\x7f\r\0\xff\x80", 10)};
}
