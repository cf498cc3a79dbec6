/*
 * Listens on a pty master as a synthesizer would and prints what arrives: the scanner sorts the
 * bytes into frames and stretches that are not frames, and each is reported in the order found. No
 * reply is ever written; the only bytes sent back are the optional noise. The terminal must open
 * before the notifier and the timer are set up, and finished is emitted once enough frames have
 * come, leaving the exit to the receiver.
 */
#include "VirtualSynthesizer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

VirtualSynthesizer::VirtualSynthesizer(Options options, QTextStream& out, QTextStream& errors)
    : m_options(options), m_out(out), m_errors(errors)
{
}

VirtualSynthesizer::~VirtualSynthesizer() = default;

bool VirtualSynthesizer::start()
{
    if (!m_terminal.open(m_errors)) {
        return false;
    }
    m_readable = new QSocketNotifier(m_terminal.master(), QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &VirtualSynthesizer::onReadable);
    if (m_options.noise) {
        m_noise = new QTimer(this);
        connect(m_noise, &QTimer::timeout, this, &VirtualSynthesizer::sendNoise);
        m_noise->start(20);
    }
    return true;
}

void VirtualSynthesizer::onReadable()
{
    char chunk[4096];
    // Up to 4096 bytes at a time; the notifier fires again while more is waiting. A failed or
    // empty read is dropped without a message.
    const ssize_t count = ::read(m_terminal.master(), chunk, sizeof chunk);
    if (count <= 0) {
        return;
    }
    checkLineSettings();
    for (const FrameScanner::Found& found :
         m_scanner.feed(std::string_view(chunk, static_cast<std::size_t>(count)))) {
        report(found);
    }
}

void VirtualSynthesizer::checkLineSettings()
{
    termios line{};
    // One warning for the whole run. The flag is set only when a problem is found, so a line that
    // starts out right is still checked at every later read.
    if (m_warnedSettings || !m_terminal.lineSettings(line)) {
        return;
    }
    // The empty braces take LineExpectation's defaults: 9600 bit/s and a single stop bit.
    const QString problem = lineSettingsProblem(line, {});
    if (!problem.isEmpty()) {
        m_warnedSettings = true;
        m_errors << "orlend-dds-sim: warning: the line is not 9600 bit/s 8N1 raw (" << problem
                 << ")" << Qt::endl;
    }
}

void VirtualSynthesizer::report(const FrameScanner::Found& found)
{
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    // Ignored bytes return early, so they never count towards the hang-up.
    if (const auto* ignored = std::get_if<FrameScanner::IgnoredBytes>(&found)) {
        if (m_options.json) {
            m_out << QJsonDocument(QJsonObject{{QStringLiteral("time"), now},
                                               {QStringLiteral("ignoredBytes"),
                                                static_cast<qint64>(ignored->count)}})
                         .toJson(QJsonDocument::Compact)
                  << Qt::endl;
        } else {
            m_out << "ignored " << ignored->count << " bytes that are not a frame" << Qt::endl;
        }
        return;
    }
    const auto& frame = std::get<FrameScanner::Frame>(found);
    if (m_options.json) {
        QJsonArray bytes;
        // Each byte becomes a JSON number from 0 to 255, not a character.
        for (const std::uint8_t byte : frame.bytes) {
            bytes.append(byte);
        }
        m_out << QJsonDocument(QJsonObject{{QStringLiteral("time"), now},
                                           {QStringLiteral("hertz"), frame.frequencyHz},
                                           {QStringLiteral("bytes"), bytes}})
                     .toJson(QJsonDocument::Compact)
              << Qt::endl;
    } else {
        // Grouped by the locale for people to read; the JSON form above keeps the plain number for
        // scripts.
        m_out << QLocale().toString(frame.frequencyHz) << " Hz" << Qt::endl;
    }
    // Frames are counted only when a hang-up was asked for, because the left side is tested first.
    // The frame has been printed by then, so with 3 the third still appears.
    if (m_options.hangupAfter && ++m_frames >= *m_options.hangupAfter) {
        hangUp();
    }
}

void VirtualSynthesizer::sendNoise()
{
    m_terminal.sendNoise();
}

void VirtualSynthesizer::hangUp()
{
    // m_frames is meaningful here because the only caller has just counted it up.
    m_errors << "orlend-dds-sim: hanging up after " << m_frames << " frames" << Qt::endl;
    emit finished(0);
}
