// A generator's step against the simulator's stand-ins, as a scope leads a
// Bode plot: 200 frequencies, each asked for once the last is done, every
// one a command, its acknowledgement, the read-back and its reply. Beside
// the stand-in's own reply time: a pseudo-terminal moves bytes at once, so
// the line's bytes (about 3 ms a step at 115200 bit/s on a real line) are
// not in either figure.
//
//   generator_bench build/orlend-dds-sim
#include "GeneratorLine.h"
#include "SystemSerialPort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <optional>

namespace {

constexpr int kSteps = 200;
constexpr std::int64_t kKilohertz = 1'000'000'000; // in micro-hertz

// Runs the event loop until done() holds, or a generous while has passed.
template <typename Done> bool waitFor(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60'000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return done();
}

struct Run
{
    double msAStep = 0;
    bool allHeld = false;
};

std::optional<Run> sweep(const QString& simulator, const char* family, const char* model,
                         int replyDelayMs)
{
    QProcess standIn;
    // Its reports are not read; its first line on standard error names
    // its pseudo-terminal.
    standIn.setStandardOutputFile(QProcess::nullDevice());
    standIn.start(simulator, {"--json", "--generator", family, "--model", model, "--reply-delay",
                              QString::number(replyDelayMs)});
    standIn.setReadChannel(QProcess::StandardError);
    if (!standIn.waitForStarted() || !standIn.waitForReadyRead(10'000) || !standIn.canReadLine()) {
        return std::nullopt;
    }
    const std::string device = standIn.readLine().trimmed().toStdString();
    if (!device.starts_with("/dev/pts/")) {
        return std::nullopt;
    }
    GeneratorLine line(
        std::make_unique<SystemSerialPort>([device](std::int16_t) { return device; }),
        std::get<GeneratorChoice>(readGeneratorChoice(family)));
    GeneratorDriver& driver = line.driver();

    int held = 0;
    int told = 0;
    const auto set = [&](std::int64_t microhertz) {
        const int before = told;
        const auto refusal = driver.submit(GeneratorSetting::Frequency, microhertz,
                                           {{}, [&](const GeneratorFate& f) {
                                                held += f.kind == GeneratorFate::Kind::Holds;
                                                ++told;
                                            }});
        return !refusal && waitFor([&] { return told > before; });
    };
    if (!set(kKilohertz)) { // identified, and the first set
        return std::nullopt;
    }
    held = 0;
    QElapsedTimer clock;
    clock.start();
    for (int step = 1; step <= kSteps; ++step) {
        if (!set(kKilohertz + step * kKilohertz)) {
            return std::nullopt;
        }
    }
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    standIn.terminate();
    standIn.waitForFinished();
    return Run{ms / kSteps, held == kSteps};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: generator_bench ORLEND_DDS_SIM\n");
        return 2;
    }
    const QString simulator = QString::fromLocal8Bit(argv[1]);
    std::printf("%-16s %8s %12s %12s %8s\n", "stand-in", "reply", "step", "its replies", "ratio");
    for (const auto& [family, model] : {std::pair{"feeltech", "fy6900"}, {"jds6600", "jds6600"}}) {
        for (const int delayMs : {0, 5, 20, 50}) {
            const std::optional<Run> run = sweep(simulator, family, model, delayMs);
            if (!run || !run->allHeld) {
                std::fprintf(stderr, "%s at %d ms: the sweep failed\n", model, delayMs);
                return 1;
            }
            // Two replies a step: the acknowledgement and the read-back.
            const double floor = 2.0 * delayMs;
            std::printf("%-16s %5d ms %9.3f ms %9.3f ms %8s\n", model, delayMs, run->msAStep, floor,
                        delayMs == 0 ? "-"
                                     : qPrintable(QString::number(run->msAStep / floor, 'f', 3)));
        }
    }
    return 0;
}
