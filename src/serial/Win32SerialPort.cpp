#include "Win32SerialPort.h"

#include "CommEvents.h"
#include "PortSettings.h"
#include "ReceiveBuffer.h"
#include "Win32CommEvents.h"

#include "MachinePort.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <QWinEventNotifier>

#include <algorithm>
#include <cmath>
#include <windows.h>

namespace {

// The driver's queues, as large as the program's own.
constexpr int kDriverInQueue = static_cast<int>(ReceiveBuffer::kSize);
constexpr int kDriverOutQueue = 512;
constexpr int kPollIntervalMs = 20;
// One turn of reading reads at most this much, so that a line that brings
// more than the program takes in a turn does not hold the event loop.
constexpr DWORD kReadSize = 4096;
constexpr int kReadsPerTurn = 16;

// The first call measures, the second converts. The length is passed explicitly, so no closing
// null is counted; empty text measures 0 and gives an empty string.
std::wstring widen(const std::string& text)
{
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(
                          CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        static_cast<int>(wide.size()));
    return wide;
}

std::string systemMessage(DWORD error)
{
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (text) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        // With -1 as the input length, size includes the closing null, so the string is made one
        // shorter; max covers the 0 of a failed conversion.
        message.resize(static_cast<std::size_t>(std::max(size - 1, 0)));
        WideCharToMultiByte(CP_UTF8, 0, text, -1, message.data(), size, nullptr, nullptr);
        LocalFree(text);
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(error) : message;
}

PortFailure failureFrom(const std::string& device, DWORD error)
{
    const auto kind = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                          ? PortFailure::Kind::NotFound
                      // Exclusive opening: someone else has it.
                      : error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION
                          ? PortFailure::Kind::InUse
                          : PortFailure::Kind::Other;
    return PortFailure{kind, device, systemMessage(error)};
}

void applySettings(DCB& dcb, const PortSettings& settings)
{
    // Both tables are indexed by the enumerators' values, so their order must follow
    // PortSettings::Parity and its stop bits.
    static constexpr BYTE parities[] = {NOPARITY, EVENPARITY, ODDPARITY, MARKPARITY, SPACEPARITY};
    static constexpr BYTE stopBits[] = {ONESTOPBIT, ONE5STOPBITS, TWOSTOPBITS};
    dcb.BaudRate = static_cast<DWORD>(settings.baudRate);
    dcb.ByteSize = static_cast<BYTE>(settings.dataBits);
    dcb.Parity = parities[static_cast<int>(settings.parity)];
    dcb.StopBits = stopBits[static_cast<int>(settings.stopBits)];
    dcb.fBinary = TRUE;
    dcb.fParity = settings.parity != PortSettings::Parity::None;
    // No flow control: the program sets none, and the lines stay asserted.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    // If this were TRUE, a line error would stop all reads and writes until ClearCommError was
    // called.
    dcb.fAbortOnError = FALSE;
}

enum class Completion
{
    Pending,
    Done,
    Failed,
};

// How an overlapped operation whose event was signalled came out; inFlight
// is cleared once it has.
Completion completionOf(HANDLE handle, OVERLAPPED& operation, bool& inFlight, DWORD& bytes)
{
    // FALSE only asks and does not block. A pending operation leaves inFlight set, which tells
    // closeDevice that there is still something to wait for.
    if (GetOverlappedResult(handle, &operation, &bytes, FALSE)) {
        inFlight = false;
        return Completion::Done;
    }
    if (GetLastError() == ERROR_IO_INCOMPLETE) {
        return Completion::Pending;
    }
    inFlight = false;
    return Completion::Failed;
}

} // namespace

// The handle and the overlapped operations in flight.
struct Win32SerialPort::Io
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    // The line's settings as found at opening, put back by closeDevice.
    DCB restore{};
    OVERLAPPED eventWait{};
    // Filled in by the driver when the wait ends, so it must outlive the wait just as eventWait
    // must.
    DWORD eventMask = 0;
    bool waitingForEvent = false;
    OVERLAPPED write{};
    bool writing = false;
    QObject context; // where queued calls and notifiers live

    Io()
    {
        // Manual-reset events: a signal stays until startWaitingForEvents or startWriting resets
        // it before the next operation.
        eventWait.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        write.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    ~Io()
    {
        CloseHandle(eventWait.hEvent);
        CloseHandle(write.hEvent);
    }
};

Win32SerialPort::Win32SerialPort(DeviceOf deviceOf) : BufferedSerialPort(std::move(deviceOf)) {}

Win32SerialPort::~Win32SerialPort()
{
    // Closed here because overrides of this class can no longer be reached from the base class's
    // destructor.
    close();
}

bool Win32SerialPort::isDeviceOpen() const
{
    return m_io != nullptr;
}

std::optional<PortFailure> Win32SerialPort::openDevice(const std::string& shown,
                                                       const PortSettings& settings)
{
    // \\.\COM10 and above are reachable only this way; it works for all.
    const std::wstring path =
        shown.starts_with("\\\\.\\") ? widen(shown) : L"\\\\.\\" + widen(shown);
    // Share mode 0 makes the opening exclusive, and the overlapped flag is what lets reads, writes
    // and waits return before they are done.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return failureFrom(shown, GetLastError());
    }
    auto io = std::make_unique<Io>();
    io->handle = handle;
    io->restore.DCBlength = sizeof io->restore;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // The zeroes matter: an interval of MAXDWORD makes reads return at once only while both total
    // read timeouts are 0, and zero write timeouts set no limit on a write.
    COMMTIMEOUTS timeouts{};
    // Reads return at once with what has arrived.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    // The chain stops at the first call that fails, so GetLastError below speaks of that call. The
    // new settings start from a copy of the found ones, which keeps the fields applySettings does
    // not touch.
    const bool configured = GetCommState(handle, &io->restore) && (dcb = io->restore, true) &&
                            (applySettings(dcb, settings), SetCommState(handle, &dcb)) &&
                            SetupComm(handle, kDriverInQueue, kDriverOutQueue) &&
                            SetCommTimeouts(handle, &timeouts) &&
                            SetCommMask(handle, Win32Comm::kWatchedEvents);
    if (!configured) {
        // Taken before CloseHandle can overwrite it. Io's destructor closes only its events, so
        // the handle has to be closed here.
        const DWORD error = GetLastError();
        CloseHandle(handle);
        return PortFailure{PortFailure::Kind::BadSettings, shown, systemMessage(error)};
    }
    m_io = std::move(io);
    m_eventNotifier = std::make_unique<QWinEventNotifier>(m_io->eventWait.hEvent);
    QObject::connect(m_eventNotifier.get(), &QWinEventNotifier::activated, &m_io->context,
                     [this] { onCommEvent(); });
    m_writeNotifier = std::make_unique<QWinEventNotifier>(m_io->write.hEvent);
    // Enabled only while a write is in flight: startWriting turns it on, onWritten and dropOutput
    // turn it off.
    m_writeNotifier->setEnabled(false);
    QObject::connect(m_writeNotifier.get(), &QWinEventNotifier::activated, &m_io->context,
                     [this] { onWritten(); });
    // Open means open and watching the line: a port that cannot wait for
    // its events is not reported as open.
    if (!startWaitingForEvents()) {
        const DWORD error = GetLastError();
        closeDevice();
        return failureFrom(shown, error);
    }
    return std::nullopt;
}

void Win32SerialPort::pollLine()
{
    if (!m_io) {
        return;
    }
    // A device that has gone away fails here, or on the read.
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(m_io->handle, &errors, &status)) {
        loseDevice();
        return;
    }
    const Reading reading = readWhatArrived();
    if (reading.failed) {
        loseDeviceAfter(reading);
        return;
    }
    for (const std::int16_t event : commEventsFrom(reading.kept ? Win32Comm::kEvRxchar : 0, errors,
                                                   false, receiveEventDue(reading.kept))) {
        raise(event);
    }
}

void Win32SerialPort::closeDevice()
{
    // Whatever has not left is dropped, so that no part of it goes out later.
    // What has left stays: a purge would also take what the driver holds of
    // frames already written (a pseudo-terminal's, a USB adapter's).
    const bool outputLeft = queuedOutput() == 0;
    // The notifiers go before the cancelling below signals their events, and before Io closes the
    // event handles they watch.
    m_poll.reset();
    m_eventNotifier.reset();
    m_writeNotifier.reset();
    constexpr DWORD kInput = PURGE_RXABORT | PURGE_RXCLEAR;
    PurgeComm(m_io->handle, outputLeft ? kInput : kInput | PURGE_TXABORT | PURGE_TXCLEAR);
    // Clearing the mask ends a pending WaitCommEvent, and CancelIo ends what else this thread has
    // in flight. The waits below then return once Windows has let go of the OVERLAPPED structures
    // and of m_writing.
    SetCommMask(m_io->handle, 0);
    CancelIo(m_io->handle);
    DWORD ignored = 0;
    if (m_io->waitingForEvent) {
        GetOverlappedResult(m_io->handle, &m_io->eventWait, &ignored, TRUE);
    }
    if (m_io->writing) {
        GetOverlappedResult(m_io->handle, &m_io->write, &ignored, TRUE);
    }
    // What has left our queue may still be in the device's own buffer: the
    // settings go back once it is on the wire, not under its tail.
    if (outputLeft) {
        FlushFileBuffers(m_io->handle);
    }
    SetCommState(m_io->handle, &m_io->restore);
    CloseHandle(m_io->handle);
    // Its context object goes too, and with it any startWriting call still queued.
    m_io.reset();
    m_queued.clear();
    m_writing.clear();
}

void Win32SerialPort::waitForOutput(QDeadlineTimer deadline)
{
    startWriting(); // what was queued since the event loop last ran
    while (m_io && m_io->writing && !deadline.hasExpired()) {
        // A deadline of forever has a remaining time of -1, which the cast turns into 0xFFFFFFFF,
        // Windows' INFINITE. Each onWritten starts the next batch, so the loop runs until nothing
        // is left or time is up.
        if (WaitForSingleObject(m_io->write.hEvent, static_cast<DWORD>(deadline.remainingTime())) !=
            WAIT_OBJECT_0) {
            return;
        }
        onWritten();
    }
}

void Win32SerialPort::dropOutput()
{
    m_queued.clear();
    if (m_io->writing) {
        PurgeComm(m_io->handle, PURGE_TXABORT | PURGE_TXCLEAR);
        DWORD ignored = 0;
        // Waits for the aborted write to end, since Windows may read m_writing until then.
        GetOverlappedResult(m_io->handle, &m_io->write, &ignored, TRUE);
        m_io->writing = false;
        m_writeNotifier->setEnabled(false);
    }
    m_writing.clear();
}

void Win32SerialPort::dropInput()
{
    PurgeComm(m_io->handle, PURGE_RXCLEAR);
}

// True when a wait is armed or polling has taken over. On false, GetLastError still holds the
// reason, which openDevice reads.
bool Win32SerialPort::startWaitingForEvents()
{
    ResetEvent(m_io->eventWait.hEvent);
    m_io->eventMask = 0;
    m_io->waitingForEvent = true;
    // Done at once or later: either way the event is signalled.
    if (WaitCommEvent(m_io->handle, &m_io->eventMask, &m_io->eventWait) ||
        GetLastError() == ERROR_IO_PENDING) {
        return true;
    }
    m_io->waitingForEvent = false;
    if (GetLastError() != ERROR_NOT_SUPPORTED && GetLastError() != ERROR_INVALID_PARAMETER) {
        return false;
    }
    m_eventNotifier.reset();
    m_poll = std::make_unique<QTimer>();
    QObject::connect(m_poll.get(), &QTimer::timeout, &m_io->context, [this] { pollLine(); });
    m_poll->start(kPollIntervalMs);
    return true;
}

void Win32SerialPort::onCommEvent()
{
    if (!m_io || !m_io->waitingForEvent) {
        return;
    }
    DWORD ignored = 0;
    switch (completionOf(m_io->handle, m_io->eventWait, m_io->waitingForEvent, ignored)) {
    case Completion::Pending:
        return;
    case Completion::Failed:
        loseDevice(); // an adapter pulled out
        return;
    case Completion::Done:
        break;
    }
    const DWORD mask = m_io->eventMask;
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(m_io->handle, &errors, &status)) {
        loseDevice();
        return;
    }
    Reading reading;
    if ((mask & Win32Comm::kEvRxchar) || status.cbInQue > 0) {
        reading = readWhatArrived();
        if (reading.failed) {
            loseDeviceAfter(reading);
            return;
        }
    }
    // Bytes left from a turn before are told as received too, whatever
    // event brought them.
    const DWORD seen = reading.kept ? mask | Win32Comm::kEvRxchar : mask;
    for (const std::int16_t event :
         commEventsFrom(seen, errors, sThreshold() > 0, receiveEventDue(reading.kept))) {
        raise(event);
    }
    if (m_io && !startWaitingForEvents()) {
        loseDevice();
    }
}

BufferedSerialPort::Reading Win32SerialPort::readWhatArrived()
{
    Reading reading;
    char chunk[kReadSize];
    for (int turn = 0; turn < kReadsPerTurn; ++turn) {
        OVERLAPPED read{};
        read.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        DWORD count = 0;
        bool done = ReadFile(m_io->handle, chunk, sizeof chunk, &count, &read);
        if (!done && GetLastError() == ERROR_IO_PENDING) {
            // The timeouts ask for what has arrived at once; a driver that
            // waits anyway is not waited for.
            done = GetOverlappedResult(m_io->handle, &read, &count, FALSE);
            if (!done && GetLastError() == ERROR_IO_INCOMPLETE) {
                CancelIoEx(m_io->handle, &read);
                GetOverlappedResult(m_io->handle, &read, &count, TRUE);
                done = true;
            }
        }
        CloseHandle(read.hEvent);
        if (!done) {
            reading.failed = true;
            return reading;
        }
        if (count == 0) {
            return reading;
        }
        reading.kept = keepReceived(std::string_view(chunk, count)) || reading.kept;
    }
    // The rest from the event loop: no line event may come for what is
    // already in the driver's queue.
    QMetaObject::invokeMethod(
        &m_io->context, [this] { pollLine(); }, Qt::QueuedConnection);
    return reading;
}

int Win32SerialPort::queuedOutput() const
{
    // A write in flight counts in full until it completes: 8 bytes being written and 3 queued give
    // 11.
    return static_cast<int>(m_queued.size() + m_writing.size());
}

void Win32SerialPort::writeToDevice(std::string_view bytes)
{
    // Judged before appending. If bytes are queued or a write is in flight, a startWriting is
    // already due, from the event loop or from onWritten.
    const bool idle = m_queued.empty() && !m_io->writing;
    m_queued.append(bytes);
    if (idle) {
        // From the event loop, so that texts written one after another (a
        // frame's eight bytes) leave in one write.
        QMetaObject::invokeMethod(
            &m_io->context, [this] { startWriting(); }, Qt::QueuedConnection);
    }
}

void Win32SerialPort::startWriting()
{
    if (!m_io || m_io->writing || m_queued.empty()) {
        return;
    }
    // The buffer must stay unchanged while Windows reads from it, so later texts go to the emptied
    // m_queued.
    m_writing = std::exchange(m_queued, {});
    ResetEvent(m_io->write.hEvent);
    m_io->writing = true;
    m_writeNotifier->setEnabled(true);
    if (!WriteFile(m_io->handle, m_writing.data(), static_cast<DWORD>(m_writing.size()), nullptr,
                   &m_io->write) &&
        GetLastError() != ERROR_IO_PENDING) {
        m_io->writing = false;
        loseDevice();
    }
}

void Win32SerialPort::onWritten()
{
    // Both the notifier and waitForOutput lead here, so a notification may come for a write
    // already dealt with.
    if (!m_io || !m_io->writing) {
        return;
    }
    DWORD written = 0;
    switch (completionOf(m_io->handle, m_io->write, m_io->writing, written)) {
    case Completion::Pending:
        return;
    case Completion::Failed:
        loseDevice();
        return;
    case Completion::Done:
        break;
    }
    m_writeNotifier->setEnabled(false);
    m_writing.clear();
    startWriting();
    // Without line events the emptied queue is seen here.
    if (m_poll && m_io && !m_io->writing && sThreshold() > 0) {
        raise(CommEvents::comEvSend);
    }
}

std::unique_ptr<SerialPort> makeMachinePort()
{
    return std::make_unique<Win32SerialPort>();
}
