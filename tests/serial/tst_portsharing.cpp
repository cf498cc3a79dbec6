// The real port beside other programs on the same line: their lock files and
// flock, and ours as they see it; switching devices; closing on a line that
// does not take data; the driver's line counters.
#include "CommEvents.h"
#include "LockFileOwner.h"
#include "PortSwitch.h"
#include "PseudoTerminal.h"
#include "SystemSerialPort.h"
#include "TestSuite.h"
#include "UnixPortLocks.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::string)

namespace {

const std::string kTenMegahertz("\x07\x0C\x00\x08\x06\x09\x08\x09", 8);

struct PortOnPty
{
    PseudoTerminal pty;
    LineCounters counters;
    bool driverKeepsCounters = true;
    SystemSerialPort port{[this](std::int16_t) { return pty.slavePath(); },
                          [this](std::intptr_t) {
                              return driverKeepsCounters ? std::optional(counters) : std::nullopt;
                          }};
    std::vector<std::int16_t> events;

    PortOnPty()
    {
        port.setSettings("9600,n,8,1");
        port.setRThreshold(1);
        port.setSThreshold(1);
        port.setOnComm([this] { events.push_back(port.CommEvent()); });
    }
    ~PortOnPty()
    {
        port.setPortOpen(false);
        ::unlink(pty.lockFilePath().c_str()); // another program's, left by a test
    }

    void output(std::string_view bytes)
    {
        for (const char byte : bytes) {
            port.setOutput(std::string_view(&byte, 1));
        }
    }
    void writeLock(const std::string& content) const
    {
        std::ofstream(pty.lockFilePath(), std::ios::binary) << content;
    }
    bool lockExists() const { return ::access(pty.lockFilePath().c_str(), F_OK) == 0; }
};

// A process that is alive for the test, and one that has ended.
long livePid(QProcess& process)
{
    process.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    process.waitForStarted();
    return static_cast<long>(process.processId());
}

// Which boot this is, as orlend's locks name it.
std::string bootId()
{
    std::ifstream file("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(file, id);
    return id;
}

long deadPid()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForStarted();
    const auto pid = static_cast<long>(process.processId());
    process.waitForFinished();
    return pid;
}

std::string hdb(long pid)
{
    char text[16];
    std::snprintf(text, sizeof text, "%10ld\n", pid);
    return text;
}

// Reads everything from another descriptor of the same line whenever a
// read notifier is about to be told the line is readable.
class TakeBeforeTheNotifier : public QObject
{
public:
    explicit TakeBeforeTheNotifier(int fd) : m_fd(fd) {}
    std::string taken;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* notifier = qobject_cast<QSocketNotifier*>(watched);
        if (event->type() == QEvent::SockAct && notifier &&
            notifier->type() == QSocketNotifier::Read) {
            char bytes[64];
            ssize_t length = 0;
            while ((length = ::read(m_fd, bytes, sizeof bytes)) > 0) {
                taken.append(bytes, static_cast<std::size_t>(length));
            }
        }
        return false;
    }

private:
    int m_fd;
};

} // namespace

class PortSharingTest : public QObject
{
    Q_OBJECT

private slots:
    void lockFilesOfOtherProgramsAreRespectedWhileTheirProcessLives_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("ownerAlive");

        for (const char* form : {"hdb", "minicom", "qt", "binary"}) {
            QTest::addRow("%s, owner alive", form) << form << true;
            QTest::addRow("%s, owner gone", form) << form << false;
        }
    }

    void lockFilesOfOtherProgramsAreRespectedWhileTheirProcessLives()
    {
        QFETCH(QString, form);
        QFETCH(bool, ownerAlive);

        QProcess owner;
        const long pid = ownerAlive ? livePid(owner) : deadPid();
        const auto pid32 = static_cast<std::int32_t>(pid);
        const std::string content =
            form == "hdb"       ? hdb(pid)
            : form == "minicom" ? hdb(pid).substr(0, 10) + " minicom alice\n"
            : form == "qt"      ? std::to_string(pid) + "\nminicom\nbench\n"
                                : std::string(reinterpret_cast<const char*>(&pid32), 4);
        PortOnPty line;
        // Written after its process started: a lock while that process lives.
        line.writeLock(content);

        const auto failure = line.port.setPortOpen(true);
        if (ownerAlive) {
            QVERIFY(failure);
            QCOMPARE(failure->kind, PortFailure::Kind::InUse);
            QVERIFY2(failure->reason.find(std::to_string(pid)) != std::string::npos,
                     failure->reason.c_str());
            QVERIFY(!line.port.PortOpen());
            // The other program's lock stays as it was.
            std::ifstream lock(line.pty.lockFilePath(), std::ios::binary);
            QCOMPARE(std::string(std::istreambuf_iterator<char>(lock), {}), content);
            owner.kill();
            owner.waitForFinished();
        } else {
            QVERIFY2(!failure, failure ? failure->reason.c_str() : "");
            line.output(kTenMegahertz);
            QCOMPARE(line.pty.readFromMaster(8), kTenMegahertz);
        }
    }

    void whatIsNoLockFileIsNeitherFollowedNorWaitedFor_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("a symbolic link to /dev/zero") << "symlink";
        QTest::newRow("a FIFO nobody writes") << "fifo";
        QTest::newRow("a directory") << "directory";
        QTest::newRow("four megabytes of zeros") << "large";
    }

    void whatIsNoLockFileIsNeitherFollowedNorWaitedFor()
    {
        QFETCH(QString, entry);
        PortOnPty line;
        const std::string path = line.pty.lockFilePath();
        if (entry == "symlink") {
            QCOMPARE(::symlink("/dev/zero", path.c_str()), 0);
        } else if (entry == "fifo") {
            QCOMPARE(::mkfifo(path.c_str(), 0666), 0);
        } else if (entry == "directory") {
            QCOMPARE(::mkdir(path.c_str(), 0755), 0);
        } else {
            line.writeLock(std::string(4 << 20, '\0'));
        }
        QElapsedTimer opening;
        opening.start();
        const auto failure = line.port.setPortOpen(true);
        QVERIFY2(opening.elapsed() < 5000, qPrintable(QString::number(opening.elapsed())));
        // Whoever put it there may be using the device: it is left alone.
        QVERIFY(failure);
        QCOMPARE(failure->kind, PortFailure::Kind::InUse);
        QVERIFY(!line.port.PortOpen());
        struct stat status
        {
        };
        QCOMPARE(::lstat(path.c_str(), &status), 0);
        if (entry == "directory") {
            ::rmdir(path.c_str());
        }
    }

    void locksNamingNoProcessAreStale_data()
    {
        QTest::addColumn<std::string>("content");
        QTest::newRow("beyond INT_MAX") << std::string("4294967296\n");
        QTest::newRow("zero") << std::string("         0\n");
        QTest::newRow("minus one") << std::string("-1\n");
    }

    void locksNamingNoProcessAreStale()
    {
        QFETCH(std::string, content);
        PortOnPty line;
        line.writeLock(content);
        const auto failure = line.port.setPortOpen(true);
        QVERIFY2(!failure, failure ? failure->reason.c_str() : "");
        line.output(kTenMegahertz);
        QCOMPARE(line.pty.readFromMaster(8), kTenMegahertz);
    }

    // An orlend lock whose number has come round to a process that started
    // at another time: that process cannot have written it.
    void anOrlendLockOfAnotherStartIsStale()
    {
        QProcess other;
        const long pid = livePid(other); // "sleep", alive
        PortOnPty line;
        line.writeLock(std::to_string(pid) + "\norlend\nbench\norlend-start 1 " + bootId() + "\n");
        const auto failure = line.port.setPortOpen(true);
        QVERIFY2(!failure, failure ? failure->reason.c_str() : "");
        other.kill();
        other.waitForFinished();
    }

    // Whatever the wall clock did (stepped forward by NTP on a board without
    // a real-time clock, a machine resumed), a lock whose process lives is
    // kept: orlend's own by its start since boot, another's in any case.
    void aLiveOwnersLockIsKeptWhateverItsTime_data()
    {
        QTest::addColumn<bool>("orlends");
        QTest::newRow("orlend's, with its start") << true;
        QTest::newRow("another program's") << false;
    }

    void aLiveOwnersLockIsKeptWhateverItsTime()
    {
        QFETCH(bool, orlends);
        PortOnPty line;
        QProcess other;
        if (orlends) {
            QVERIFY(!line.port.setPortOpen(true)); // this process's lock
        } else {
            line.writeLock(std::to_string(livePid(other)) + "\nminicom\nbench\n");
        }
        const std::string path = line.pty.lockFilePath();
        const timespec anHourAgo{::time(nullptr) - 3600, 0};
        const timespec times[2] = {anHourAgo, anHourAgo};
        QCOMPARE(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

        // Judged by another process, as a second orlend judges it.
        const std::string device = line.pty.slavePath();
        const std::string directory = std::filesystem::path(path).parent_path().string();
        const pid_t child = ::fork();
        if (child == 0) {
            const auto failure = UnixPortLocks::checkLockFiles(device, device, {directory});
            ::_exit(failure && failure->kind == PortFailure::Kind::InUse ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(line.lockExists());
        if (!orlends) {
            other.kill();
            other.waitForFinished();
        }
    }

    // A program started under another name (a link, a loader, valgrind)
    // than its lock gives keeps its lock while it lives.
    void aLiveProcessKeepsItsLockWhateverName()
    {
        QProcess other;
        const long pid = livePid(other); // "sleep", alive, its lock written after it started
        PortOnPty line;
        line.writeLock(std::to_string(pid) + "\norlend\nbench\n");
        const auto failure = line.port.setPortOpen(true);
        QVERIFY(failure);
        QCOMPARE(int(failure->kind), int(PortFailure::Kind::InUse));
        QVERIFY(line.lockExists());
        other.kill();
        other.waitForFinished();
    }

    void aStaleLockOfAnotherUserThatCannotBeRemovedIsSaidSo()
    {
        if (::geteuid() != 0) {
            QSKIP("making another user's file needs root");
        }
        // A sticky directory like /run/lock, and in it another user's lock
        // whose process is gone; we are a third user.
        const passwd* found = ::getpwnam("daemon");
        QVERIFY(found);
        const uid_t ownerUid = found->pw_uid;
        const gid_t ownerGid = found->pw_gid;
        found = ::getpwnam("nobody");
        QVERIFY(found);
        const uid_t ourUid = found->pw_uid;
        const gid_t ourGid = found->pw_gid;
        char directory[] = "/tmp/orlend-locks-XXXXXX";
        QVERIFY(::mkdtemp(directory));
        QCOMPARE(::chmod(directory, 01777), 0);
        const std::string lock = std::string(directory) + "/LCK..ttyUSB7";
        std::ofstream(lock) << hdb(deadPid());
        QCOMPARE(::chown(lock.c_str(), ownerUid, ownerGid), 0);

        int report[2];
        QCOMPARE(::pipe(report), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(report[0]);
            const bool dropped =
                ::setgroups(0, nullptr) == 0 && ::setgid(ourGid) == 0 && ::setuid(ourUid) == 0;
            const auto failure =
                UnixPortLocks::checkLockFiles("/dev/ttyUSB7", "/dev/ttyUSB7", {directory});
            const std::string text =
                !dropped  ? "privileges not dropped"
                : failure ? std::to_string(int(failure->kind)) + " " + failure->reason
                          : "opened";
            [[maybe_unused]] const auto written = ::write(report[1], text.data(), text.size());
            ::_exit(0);
        }
        ::close(report[1]);
        std::string text;
        char buffer[512];
        for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(report[0]);
        ::waitpid(child, nullptr, 0);
        ::unlink(lock.c_str());
        ::rmdir(directory);

        QVERIFY2(text.starts_with(std::to_string(int(PortFailure::Kind::StaleLockKept)) + " "),
                 text.c_str());
        QVERIFY2(text.find(lock + ": daemon's file, Operation not permitted") != std::string::npos,
                 text.c_str());
    }

    void ourLockNamesUsInTheFormOthersReadAndGoesWithTheClose()
    {
        PortOnPty line;
        QVERIFY(!line.port.setPortOpen(true));
        std::ifstream lock(line.pty.lockFilePath(), std::ios::binary);
        const std::string content(std::istreambuf_iterator<char>(lock), {});
        // Readers take the first number of the file (sscanf "%d").
        QCOMPARE(std::atol(content.c_str()), static_cast<long>(::getpid()));
        const LockFileOwner owner = lockFileOwner(content);
        QCOMPARE(owner.kind, LockFileOwner::Kind::Process);
        QCOMPARE(owner.pid, static_cast<long>(::getpid()));
        // And when this process started, by the clock since boot.
        QVERIFY(owner.started);
        QCOMPARE(owner.started->bootId, bootId());
        // Then the program's name ("tests_serial": the name of this test program).
        QVERIFY(content.starts_with(std::to_string(::getpid()) + "\ntests_serial\n"));
        line.port.setPortOpen(false);
        QVERIFY(!line.lockExists());
    }

    void aLockTakenBetweenTheCheckAndOursIsNeitherReplacedNorRemoved()
    {
        PortOnPty line;
        QProcess other;
        const std::string theirs = hdb(livePid(other));
        line.writeLock(theirs);
        const std::string directory = std::filesystem::path(line.pty.lockFilePath()).parent_path();

        const auto lock = UnixPortLocks::createLock(line.pty.slavePath(), line.pty.slavePath(),
                                                    directory, "orlend");
        const auto* failure = std::get_if<PortFailure>(&lock);
        QVERIFY(failure);
        QCOMPARE(failure->kind, PortFailure::Kind::InUse);
        std::ifstream file(line.pty.lockFilePath(), std::ios::binary);
        QCOMPARE(std::string(std::istreambuf_iterator<char>(file), {}), theirs);
        // Nothing of ours is left in the directory either.
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            QVERIFY2(!entry.path().filename().string().starts_with(".orlend-lock." +
                                                                   std::to_string(::getpid())),
                     entry.path().c_str());
        }
        other.kill();
        other.waitForFinished();
    }

    void flockOfAnotherProgramIsRespectedAndOursIsSeen()
    {
        PortOnPty line;
        // As pyserial's exclusive mode does it.
        const int other = ::open(line.pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
        const auto failure = line.port.setPortOpen(true);
        QVERIFY(failure);
        QCOMPARE(failure->kind, PortFailure::Kind::InUse);
        QVERIFY(!line.lockExists());

        ::flock(other, LOCK_UN);
        QVERIFY(!line.port.setPortOpen(true));
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), -1);
        QCOMPARE(errno, EWOULDBLOCK);
        ::close(other);
    }

    // A program that had the line open before us (ModemManager, cat) may
    // take what arrives between the line telling us it is readable and our
    // read: nothing to read is then no hang-up.
    void bytesTakenByAnotherReaderLeaveThePortOpen()
    {
        PortOnPty line;
        const int other = ::open(line.pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(other >= 0);
        QVERIFY(!line.port.setPortOpen(true));

        // The other reader takes the bytes just before our notifier is told.
        TakeBeforeTheNotifier thief(other);
        qApp->installEventFilter(&thief);
        line.pty.writeToMaster("abc");
        QTRY_VERIFY_WITH_TIMEOUT(thief.taken == "abc", 5000);
        qApp->removeEventFilter(&thief);
        ::close(other);

        QVERIFY(line.port.PortOpen());
        QCOMPARE(std::count(line.events.begin(), line.events.end(), CommEvents::deviceLost), 0);
        line.output(kTenMegahertz);
        QCOMPARE(line.pty.readFromMaster(8), kTenMegahertz);

        // A hang-up is still one.
        line.pty.closeMaster();
        QTRY_VERIFY_WITH_TIMEOUT(!line.port.PortOpen(), 5000);
        // The event is delivered once the port has closed, as a busy loop
        // gets to it.
        QTRY_COMPARE_WITH_TIMEOUT(
            std::count(line.events.begin(), line.events.end(), CommEvents::deviceLost), 1, 5000);
    }

    void switchingDevicesReleasesTheOldOneAtOnce()
    {
        PortOnPty line;
        PseudoTerminal other;
        QVERIFY(!line.port.setPortOpen(true));
        line.output(kTenMegahertz);

        QVERIFY(switchPort(line.port, other.slavePath()));
        QVERIFY(!line.port.PortOpen());
        // What was queued still went out, and the old device is free again.
        QCOMPARE(line.pty.readFromMaster(8), kTenMegahertz);
        QVERIFY(!line.lockExists());
        SystemSerialPort nextOpener([&line](std::int16_t) { return line.pty.slavePath(); });
        QVERIFY(!nextOpener.setPortOpen(true));
        nextOpener.setPortOpen(false);

        QVERIFY(!line.port.setPortOpen(true));
        line.output(kTenMegahertz);
        QCOMPARE(other.readFromMaster(8), kTenMegahertz);
        QCOMPARE(line.pty.drainMaster(), std::string());
        QVERIFY(!switchPort(line.port, other.slavePath())); // the same one: nothing changes
        QVERIFY(line.port.PortOpen());
        line.port.setPortOpen(false);
        ::unlink(other.lockFilePath().c_str());
    }

    void closingALineThatTakesNoDataEndsAndReportsNothing()
    {
        PortOnPty line;
        QVERIFY(!line.port.setPortOpen(true));
        // The far end stops the output, as a stalled adapter does.
        const int slave = ::open(line.pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(slave >= 0);
        QCOMPARE(::tcflow(slave, TCOOFF), 0);
        line.output(kTenMegahertz);
        QTest::qWait(50);

        QElapsedTimer closing;
        closing.start();
        line.port.setPortOpen(false);
        // The drain gives up after a quarter of a second here; one that waited
        // for the line would never end.
        QVERIFY2(closing.elapsed() < 5000, qPrintable(QString::number(closing.elapsed())));
        QVERIFY(!line.port.PortOpen());
        QVERIFY(!line.lockExists());

        // Restarting the output sends no part of the dropped frame later.
        ::tcflow(slave, TCOON);
        QTest::qWait(100);
        QCOMPARE(line.pty.drainMaster(), std::string());
        QVERIFY(line.events.empty());
        ::close(slave);
    }

    void driverLineCountersBecomeEvents_data()
    {
        QTest::addColumn<int>("counter"); // index into LineCounters' fields
        QTest::addColumn<int>("event");

        const int events[] = {
            CommEvents::comEvCTS,         CommEvents::comEvDSR,      CommEvents::comEvCD,
            CommEvents::comEvRing,        CommEvents::comEventFrame, CommEvents::comEventOverrun,
            CommEvents::comEventRxParity, CommEvents::comEventBreak, CommEvents::comEventRxOver};
        for (int i = 0; i < 9; ++i) {
            QTest::addRow("counter %d", i) << i << events[i];
        }
    }

    void driverLineCountersBecomeEvents()
    {
        QFETCH(int, counter);
        QFETCH(int, event);

        PortOnPty line;
        QVERIFY(!line.port.setPortOpen(true));
        std::uint64_t* fields[] = {
            &line.counters.cts,    &line.counters.dsr,    &line.counters.dcd,
            &line.counters.ring,   &line.counters.frame,  &line.counters.overrun,
            &line.counters.parity, &line.counters.breaks, &line.counters.bufferOverrun};
        ++*fields[counter];
        // The counters are read when the line is active.
        line.pty.writeToMaster("x");
        QTRY_VERIFY(std::count(line.events.begin(), line.events.end(), event) == 1);
        QCOMPARE(std::count_if(line.events.begin(), line.events.end(),
                               [](std::int16_t e) { return e > CommEvents::comEvEOF; }),
                 event > CommEvents::comEvEOF ? 1 : 0);
    }

    void aDriverWithoutCountersRaisesOnlyWhatItSees()
    {
        PortOnPty line;
        line.driverKeepsCounters = false;
        QVERIFY(!line.port.setPortOpen(true));
        line.counters.frame = 5;
        line.pty.writeToMaster("x");
        QTRY_VERIFY(!line.events.empty());
        QCOMPARE(line.events, std::vector<std::int16_t>{CommEvents::comEvReceive});
    }
};

ORLEND_TEST_GUILESS_MAIN(PortSharingTest)
#include "tst_portsharing.moc"
