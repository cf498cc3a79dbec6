// Frames found in what arrives on a line.
#include "FrameScanner.h"
#include "TestSuite.h"

#include <QTest>

// Lets std::string be a data column below, since addColumn and QFETCH pass their values by meta
// type. The streams hold raw bytes such as FF, which a QString would decode as text.
Q_DECLARE_METATYPE(std::string)

namespace {

// The optional from encodeFrame is dereferenced unchecked, so pass only frequencies it accepts,
// from 0 up to kHighestFrequencyHz.
std::string frameFor(std::int32_t frequencyHz)
{
    const FrequencyFrame frame = encodeFrame(frequencyHz)->frame;
    return std::string(frame.begin(), frame.end());
}

// What the scanner found, as one readable line: "10000000 ignored:2 7074000".
QString describe(const std::vector<FrameScanner::Found>& found)
{
    QStringList parts;
    for (const auto& item : found) {
        if (const auto* frame = std::get_if<FrameScanner::Frame>(&item)) {
            parts << QString::number(frame->frequencyHz);
        } else {
            parts << QStringLiteral("ignored:%1")
                         .arg(std::get<FrameScanner::IgnoredBytes>(item).count);
        }
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class FrameScannerTest : public QObject
{
    Q_OBJECT

private slots:
    void decodingReversesEveryEncodedFrame()
    {
        // 15 and 16 sit on either side of a nibble boundary: 15 fills the lowest hex digit, 16
        // carries into the next one.
        for (const std::int32_t hz : {0, 1, 15, 16, 1234567, 10000000, kHighestFrequencyHz}) {
            QCOMPARE(decodeFrame(encodeFrame(hz)->frame), std::optional<std::int32_t>(hz));
        }
        FrequencyFrame badNibble = encodeFrame(10000000)->frame;
        // Byte 4 is the third digit byte after the two header bytes, and 10 is one more than a
        // nibble can hold.
        badNibble[4] = 0x10;
        QCOMPARE(decodeFrame(badNibble), std::nullopt);
        FrequencyFrame badHeader = encodeFrame(10000000)->frame;
        badHeader[1] = 0x0D;
        QCOMPARE(decodeFrame(badHeader), std::nullopt);
    }

    void findsFramesInTheStream_data()
    {
        QTest::addColumn<std::string>("stream");
        QTest::addColumn<QString>("expected");

        const std::string ten = frameFor(10000000);
        const std::string ft8 = frameFor(7074000);
        QTest::newRow("one frame") << ten << "10000000";
        QTest::newRow("two frames back to back") << ten + ft8 << "10000000 7074000";
        QTest::newRow("garbage before") << "xy" + ten << "ignored:2 10000000";
        QTest::newRow("garbage between") << ten + "\xff\x07" + ft8 << "10000000 ignored:2 7074000";
        // Five good bytes and the bad one make the six ignored ones; the header of the next frame
        // must not be lost with them.
        QTest::newRow("a frame with a bad nibble is no frame, the next one is found")
            << ten.substr(0, 5) + "\x10" + ft8 << "ignored:6 7074000";
        QTest::newRow("a frame cut short by a byte above 0F")
            << std::string("\x07\x0c\x01\x20") + ten << "ignored:4 10000000";
        // Only the first 07 is dropped. The second one ends the broken header and also starts the
        // real frame, so it has to be looked at again.
        QTest::newRow("a second header inside a broken one")
            << "\x07" + ten << "ignored:1 10000000";
        // Seven of the eight bytes report nothing, not even as ignored, since the last one may
        // still come.
        QTest::newRow("incomplete frame waits") << ten.substr(0, 7) << "";
        QTest::newRow("nothing but noise") << std::string(100, '\x55') << "ignored:100";
    }

    void findsFramesInTheStream()
    {
        QFETCH(std::string, stream);
        QFETCH(QString, expected);

        FrameScanner whole;
        QCOMPARE(describe(whole.feed(stream)), expected);

        // The same bytes a byte at a time: the same frames, the ignored bytes
        // perhaps counted in several runs.
        FrameScanner split;
        std::vector<FrameScanner::Found> found;
        for (const char byte : stream) {
            // Each call sees a single byte, so the scanner itself has to keep the partial frame
            // between calls.
            for (auto& item : split.feed(std::string_view(&byte, 1))) {
                found.push_back(item);
            }
        }
        QStringList frames;
        for (const auto& item : found) {
            if (const auto* frame = std::get_if<FrameScanner::Frame>(&item)) {
                frames << QString::number(frame->frequencyHz);
            }
        }
        // Skipping empty parts turns the empty expectation of the waiting row into no frames
        // instead of one empty string.
        QStringList expectedFrames = expected.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        expectedFrames.removeIf([](const QString& part) { return part.startsWith("ignored"); });
        QCOMPARE(frames, expectedFrames);
    }
};

ORLEND_TEST_GUILESS_MAIN(FrameScannerTest)
#include "tst_framescanner.moc"
