#include "VirtualGenerator.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

namespace {

// Both families expect 115200 8N1; FeelTech units take two stop bits too
// (a driver opens with two for the FY6900's sake).
LineExpectation expectation(const StandInModel& model)
{
    // The speed is given twice because a termios speed constant need not equal its bit rate: the
    // first is compared with the line, the second is printed in the warning.
    return {B115200, 115200, model.model->family == GeneratorFamily::FeelTech};
}

QString kindName(TakenCommand::Kind kind)
{
    switch (kind) {
    case TakenCommand::Kind::Set:
        return QStringLiteral("set");
    case TakenCommand::Kind::Read:
        return QStringLiteral("read");
    case TakenCommand::Kind::Ignored:
        break;
    }
    return QStringLiteral("ignored");
}

} // namespace

VirtualGenerator::VirtualGenerator(const StandInModel& model, Options options, QTextStream& out,
                                   QTextStream& errors)
    : m_model(model), m_options(options), m_out(out), m_errors(errors), m_unit(model)
{
}

VirtualGenerator::~VirtualGenerator() = default;

bool VirtualGenerator::start()
{
    // The terminal comes first, since the notifier needs the master's descriptor. The notifier and
    // the timer have this object as parent, which deletes them.
    if (!m_terminal.open(m_errors)) {
        return false;
    }
    m_readable = new QSocketNotifier(m_terminal.master(), QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &VirtualGenerator::onReadable);
    if (m_options.noise) {
        m_noise = new QTimer(this);
        connect(m_noise, &QTimer::timeout, this, &VirtualGenerator::sendNoise);
        m_noise->start(20);
    }
    return true;
}

void VirtualGenerator::onReadable()
{
    char chunk[4096];
    // One read for each activation: input beyond 4096 bytes keeps the descriptor readable, so the
    // notifier fires again.
    const ssize_t count = ::read(m_terminal.master(), chunk, sizeof chunk);
    if (count <= 0) {
        return;
    }
    // Before the lines are taken, so that a warning about the settings comes ahead of the commands
    // that arrived with them.
    checkLineSettings();
    for (const ReplyLines::Line& line :
         m_lines.feed(std::string_view(chunk, static_cast<std::size_t>(count)))) {
        take(line);
    }
}

void VirtualGenerator::checkLineSettings()
{
    // Told again whenever the program changes them to other wrong ones.
    termios line{};
    if (!m_terminal.lineSettings(line)) {
        return;
    }
    const LineExpectation expected = expectation(m_model);
    const QString problem = lineSettingsProblem(line, expected);
    if (!problem.isEmpty() && problem != m_warnedSettings) {
        m_errors << "orlend-dds-sim: warning: the line is not " << expected.bitsPerSecond
                 << " bit/s 8N1 raw (" << problem << "); the program set "
                 << bitsPerSecond(cfgetospeed(&line)) << " bit/s" << Qt::endl;
    }
    // Stored even when empty: a line that is put right and then set wrong in the same way is
    // warned about again.
    m_warnedSettings = problem;
}

void VirtualGenerator::take(const ReplyLines::Line& line)
{
    TakenCommand taken =
        line.overlong ? TakenCommand{line.text + "...", {}, {}, {}, {}} : m_unit.take(line.text);
    // Left before the count goes up, so unknown lines do not bring the configured faults nearer.
    if (taken.kind == TakenCommand::Kind::Ignored) {
        report(taken, false, false);
        return;
    }
    ++m_commands;
    // Came while a late reply of ours was still to be written: the program
    // did not wait for it.
    m_awaited = m_repliesOnTheirWay == 0;
    // Both limits are the last command still treated normally: with 2, commands 1 and 2 are
    // answered and the change starts at the third; with 0 it starts at the first.
    const bool answered = !m_options.noReplyAfter || m_commands <= *m_options.noReplyAfter;
    const bool garble = m_options.garbleAfter && m_commands > *m_options.garbleAfter;
    // A reply that is not sent is not reported as garbled, even when both limits have been passed.
    report(taken, answered, answered && garble);
    if (answered) {
        reply(garble ? garbled(taken.reply) : taken.reply);
    }
    // Checked after the reply step, so with 3 the third command is still reported and handled
    // before the signal.
    if (m_options.hangupAfter && m_commands >= *m_options.hangupAfter) {
        m_errors << "orlend-dds-sim: hanging up after " << m_commands << " commands" << Qt::endl;
        emit finished(0);
    }
}

void VirtualGenerator::report(const TakenCommand& taken, bool answered, bool garbled)
{
    // Latin-1 gives every byte a character of its own, so bytes outside ASCII show up in the
    // output one for one.
    const QString command = QString::fromLatin1(taken.text);
    const QString setting = QString::fromStdString(taken.setting);
    if (!m_options.json) {
        m_out << command << "  " << kindName(taken.kind);
        if (!setting.isEmpty()) {
            m_out << " " << setting;
        }
        if (taken.value) {
            m_out << " " << *taken.value;
        }
        if (taken.kind != TakenCommand::Kind::Ignored) {
            m_out << (!answered ? " (no reply)" : garbled ? " (garbled reply)" : "");
        }
        m_out << Qt::endl;
        return;
    }
    QJsonObject object{
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("command"), command},
        {QStringLiteral("kind"), kindName(taken.kind)},
        {QStringLiteral("answered"), answered},
        {QStringLiteral("garbled"), garbled},
        {QStringLiteral("awaited"), m_awaited},
    };
    if (!setting.isEmpty()) {
        object.insert(QStringLiteral("setting"), setting);
    }
    if (taken.value) {
        object.insert(QStringLiteral("value"), static_cast<qint64>(*taken.value));
    }
    // This is the unit's own reply, also when a garbled form of it goes out; the "garbled" field
    // tells the two cases apart.
    if (answered) {
        object.insert(QStringLiteral("reply"), QString::fromLatin1(taken.reply));
    }
    m_out << QJsonDocument(object).toJson(QJsonDocument::Compact) << Qt::endl;
}

void VirtualGenerator::reply(std::string bytes)
{
    // The bytes are captured by value because a delayed send runs after this call has returned.
    const auto send = [this, bytes] {
        [[maybe_unused]] const ssize_t written =
            ::write(m_terminal.master(), bytes.data(), bytes.size());
    };
    if (m_options.replyDelayMs <= 0) {
        send();
        return;
    }
    // Counted up now and down only after the write, so take can see that a command arrived in
    // between. Replies sent without delay never touch the count.
    ++m_repliesOnTheirWay;
    // Precise: a coarse timer may fire 5 % late, which would be told as the
    // program's slowness.
    QTimer::singleShot(m_options.replyDelayMs, Qt::PreciseTimer, this, [this, send] {
        send();
        --m_repliesOnTheirWay;
    });
}

std::string VirtualGenerator::garbled(const std::string& reply) const
{
    // Every reply line's bytes with the top bit flipped and one more byte,
    // its end kept: a whole line that is no reply, even for a bare LF.
    const std::string_view end = m_unit.lineEnd();
    std::string result;
    std::size_t start = 0;
    // start has to move past the line end before the next search uses it. Bytes after the last
    // line end are not copied.
    for (std::size_t at = reply.find(end); at != std::string::npos;
         start = at + end.size(), at = reply.find(end, start)) {
        for (std::size_t i = start; i < at; ++i) {
            // The replies' ASCII bytes get their top bit set, so none can turn into a CR or LF
            // that would split the line: "A" and LF becomes C1 A5 0A.
            result += static_cast<char>(reply[i] ^ 0x80);
        }
        result += '\xA5';
        result += end;
    }
    return result;
}

void VirtualGenerator::sendNoise()
{
    m_terminal.sendNoise();
}
