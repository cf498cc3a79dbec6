// Prints what the program costs beside what the line itself needs.
//
//   orlend_bench              all figures
//   orlend_bench --child form|bare
//                             (internal) start a window, report at first paint
#include "Form31.h"
#include "JapaneseFont.h"
#include "MemoryCsv.h"
#include "Preferences.h"
#include "PseudoTerminal.h"
#include "RecordingMessageBoxes.h"
#include "SystemSerialPort.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// 8 bytes × 10 bits (start, 8 data, stop) at 9600 bit/s.
constexpr double kFrameWireMs = 8 * 10 * 1000.0 / 9600;

// Median and 99th percentile of one set of samples, in the samples' own unit: milliseconds for
// times, KiB for memory.
struct Summary
{
    double median;
    double p99;
};

// Takes the samples by value, so the sort leaves the caller's order alone. At least one sample is
// needed, because size() - 1 wraps round on an empty vector.
Summary summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    // Picks the nearest sample by rank, without interpolating. For 200 samples the median is index
    // 100 and p99 index 198; for 9 samples the median is index 4 (4.5 cut down), the middle one.
    // The min keeps the index inside the vector.
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * samples.size()))];
    };
    return {at(0.5), at(0.99)};
}

struct Press
{
    // From just before the click to the read that completes the 8 bytes.
    double ms;
    bool oneWrite; // the first read at the master already held the whole frame
};

// Clicks Set and runs the event loop until the frame is readable at the master.
Press pressAndWaitForFrame(Form31& form, PseudoTerminal& pty)
{
    auto* button = form.findChild<QPushButton*>(QStringLiteral("Command1"));
    QElapsedTimer timer;
    timer.start();
    // click() runs directly connected slots before it returns, so the timer has to be running
    // already for their work to count.
    button->click();
    std::size_t received = 0;
    bool firstRead = true;
    bool oneWrite = false;
    // A frame may come in several pieces, so the counts are added up until 8 bytes are in.
    while (received < 8) {
        QCoreApplication::processEvents();
        // A zero timeout makes this a mere look: the form runs in this same thread, and blocking
        // here would stop the event loop that has to send the frame.
        pollfd ready{pty.masterFd(), POLLIN, 0};
        if (::poll(&ready, 1, 0) == 1) {
            char buffer[64];
            const ssize_t count = ::read(pty.masterFd(), buffer, sizeof buffer);
            if (count > 0) {
                if (firstRead) {
                    // Only the first read decides. The buffer is larger than a frame, so surplus
                    // bytes would also show up as a count other than 8.
                    oneWrite = count == 8;
                    firstRead = false;
                }
                received += static_cast<std::size_t>(count);
            }
        }
    }
    return {timer.nsecsElapsed() / 1e6, oneWrite};
}

// One window on its own pseudo-terminal. The order of the members matters: the line's port takes
// its path from pty, and the form refers to line and boxes, so those are built before it and
// destroyed after it.
struct Bench
{
    PseudoTerminal pty;
    RecordingMessageBoxes boxes;
    // The port number asked for is ignored; whichever it is, the pseudo-terminal's slave side is
    // opened.
    SynthesizerLine line{
        std::make_unique<SystemSerialPort>([this](std::int16_t) { return pty.slavePath(); })};
    Form31 form{line, &boxes};
};

// Measures presses on one window whose port is already open, so the cost of opening it stays out
// of the samples. firstPress measures that cost instead.
void setLatency(int presses)
{
    Bench bench;
    bench.form.findChild<QLineEdit*>(QStringLiteral("txtMHz"))->setText(QStringLiteral("10"));
    pressAndWaitForFrame(bench.form, bench.pty); // opens the port
    std::vector<double> samples;
    int whole = 0;
    for (int i = 0; i < presses; ++i) {
        const Press press = pressAndWaitForFrame(bench.form, bench.pty);
        samples.push_back(press.ms);
        whole += press.oneWrite;
    }
    const Summary s = summarise(samples);
    std::printf("Set to line, port open (%d presses):\n", presses);
    std::printf("  median %.3f ms, p99 %.3f ms\n", s.median, s.p99);
    // The wire time is 80 bits at 9600 bit/s, 8.33 ms, so a median of 0.5 ms would read as 6 %.
    std::printf("  frame wire time %.2f ms; added by the program: median %.1f %%, p99 %.1f %% "
                "(goal: median <= 0.5 ms, 6 %%)\n",
                kFrameWireMs, 100 * s.median / kFrameWireMs, 100 * s.p99 / kFrameWireMs);
    std::printf("  frames that reached the line in one write: %d of %d\n", whole, presses);
}

void firstPress(int runs)
{
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        // A new window each time, so that each sample includes opening the port. Building it is
        // not timed, as the timer starts inside pressAndWaitForFrame.
        Bench bench;
        samples.push_back(pressAndWaitForFrame(bench.form, bench.pty).ms);
    }
    const Summary s = summarise(samples);
    std::printf("First press, opening the port (%d windows):\n", runs);
    std::printf("  median %.3f ms, p99 %.3f ms (goal: median <= 5 ms); %.2f x the frame's wire "
                "time\n",
                s.median, s.p99, s.median / kFrameWireMs);
}

// A child process: start a window the way the program starts, report at its
// first paint how long since exec and the peak resident memory, then quit.
int child(const QString& which, int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Declared before the window, which refers to it, so that the window is destroyed first.
    std::unique_ptr<SynthesizerLine> line;
    std::unique_ptr<QWidget> window;
    if (which == QLatin1String("form")) {
        useJapaneseGothic();
        line = std::make_unique<SynthesizerLine>(std::make_unique<SystemSerialPort>());
        window = std::make_unique<Form31>(*line);
    } else {
        window = std::make_unique<QWidget>();
    }
    struct FirstPaint : QObject
    {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                // qApp lives in this thread, so the lambda runs at once, as the paint event
                // reaches the window and before the window's own handler sees it.
                QMetaObject::invokeMethod(qApp, [] {
                    rusage usage{};
                    ::getrusage(RUSAGE_SELF, &usage);
                    // On Linux ru_maxrss is in KiB. startChild reads this line as a number.
                    std::printf("%ld\n", usage.ru_maxrss);
                    // Standard output is a pipe here and so fully buffered; without the flush the
                    // line would leave only at exit, and the parent would time the shutdown as
                    // well.
                    std::fflush(stdout);
                    QCoreApplication::quit();
                });
            }
            return false;
        }
    } firstPaint;
    // Installed before show(), so that the first paint cannot slip past the filter.
    window->installEventFilter(&firstPaint);
    window->show();
    return QApplication::exec();
}

struct Start
{
    double ms;
    double peakKiB;
};

// Times a child from before its launch to its first output, so that creating the process and
// loading its libraries count too. If nothing comes within 30 seconds, the time is that of the
// wait and the peak reads as 0.
Start startChild(const QString& self, const QString& which)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(self, {QStringLiteral("--child"), which});
    process.waitForReadyRead(30000);
    // Taken before the output is parsed and the child has ended, which keeps both out of the
    // figure.
    const double ms = timer.nsecsElapsed() / 1e6;
    const double peak = process.readAllStandardOutput().trimmed().toDouble();
    process.waitForFinished(30000);
    return {ms, peak};
}

void startUp(const QString& self, int runs)
{
    std::vector<double> formMs, bareMs, formKiB, bareKiB;
    for (int i = 0; i < runs; ++i) { // interleaved, so both see the same machine
        const Start form = startChild(self, QStringLiteral("form"));
        const Start bare = startChild(self, QStringLiteral("bare"));
        formMs.push_back(form.ms);
        formKiB.push_back(form.peakKiB);
        bareMs.push_back(bare.ms);
        bareKiB.push_back(bare.peakKiB);
    }
    const double fMs = summarise(formMs).median, bMs = summarise(bareMs).median;
    const double fKiB = summarise(formKiB).median, bKiB = summarise(bareKiB).median;
    std::printf("Start-up to first paint (%d runs each, platform %s):\n", runs,
                qPrintable(QGuiApplication::platformName()));
    std::printf("  Form31 %.1f ms, bare QWidget %.1f ms: %.2f x (goal <= 1.3 x)\n", fMs, bMs,
                fMs / bMs);
    std::printf("Peak resident memory at first paint:\n");
    std::printf("  Form31 %.1f MiB, bare QWidget %.1f MiB: %.2f x (goal <= 1.2 x)\n", fKiB / 1024,
                bKiB / 1024, fKiB / bKiB);
}

// The longest list of memories there may be: read from CSV and from the
// settings, as an import and the window's start read them.
void memoriesAtTheLimit(int runs)
{
    std::string csv = "name,hertz\n";
    for (std::size_t i = 0; i < kMostMemories; ++i) {
        csv += "memory " + std::to_string(i) + "," + std::to_string(1'000'000 + i) + "\n";
    }
    QTemporaryDir directory;
    // Written once, before the timed loop. The directory and the file in it go when this function
    // returns.
    const QString file = directory.filePath(QStringLiteral("orlend.conf"));
    (void)Preferences(file).setMemories(readMemoryCsv(csv).memories);
    std::vector<double> csvMs, settingsMs;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const MemoryCsvRead read = readMemoryCsv(csv);
        csvMs.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        // The Preferences object is made inside the timed span, so that constructing it counts as
        // part of the reading.
        const FrequencyMemories kept = Preferences(file).memories();
        settingsMs.push_back(timer.nsecsElapsed() / 1e6);
        // A time means little if entries were dropped, so both lists must come back at full
        // length.
        if (read.memories.size() != kMostMemories || kept.size() != kMostMemories) {
            std::printf("  memories lost on the way\n");
        }
    }
    std::printf("%zu memories (median of %d):\n", kMostMemories, runs);
    std::printf("  from CSV %.1f ms, from the settings file %.1f ms\n", summarise(csvMs).median,
                summarise(settingsMs).median);
}

} // namespace

int main(int argc, char* argv[])
{
    // Figures from a screenless run, the same on every machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Must come before any QApplication, which chooses its platform plugin when constructed.
        // The children started by startUp inherit the variable and so run on the same platform.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Handled before the QApplication below, since child() makes its own and a process may have
    // only one at a time.
    if (argc == 3 && QByteArray(argv[1]) == "--child") {
        return child(QString::fromLocal8Bit(argv[2]), argc, argv);
    }
    QApplication application(argc, argv);
    useJapaneseGothic();
    setLatency(2000);
    firstPress(200);
    startUp(QCoreApplication::applicationFilePath(), 20);
    memoriesAtTheLimit(9);
    return 0;
}
