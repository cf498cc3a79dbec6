// VXI-11 as lab software speaks it, below the sockets: each program's
// record bound, RPC's answers to calls the core program does not serve,
// and the core and abort programs' procedures against one SCPI instrument: links, reads and their
// reasons, the status byte, device clear, the lock between links, waits
// that end in a timeout or an abort, and links that die with their
// connection; and what a link hands a conversation that is no SCPI.
#include "Portmapper.h"
#include "RecordMarking.h"
#include "RecordingScpiTarget.h"
#include "RpcConnection.h"
#include "RpcTestMessages.h"
#include "ScpiInstrument.h"
#include "ScpiSession.h"
#include "TestSuite.h"
#include "Vxi11CoreConnection.h"
#include "Vxi11Device.h"
#include "Vxi11RecordBounds.h"
#include "Xdr.h"

#include <QTest>

// Tests the VXI-11 device in process: a Bench holds one instrument, its device and a clock, and
// each Connection turns a procedure number and XDR words into a marked record, feeds it to an
// RpcConnection and reads the replies back. The handlers pass calls to the shared device under the
// connection's id, so links and the lock meet there while the byte buffers stay with each
// connection. A call that must wait gives no reply; the test then moves the clock or lets
// something else happen, and polls. A Bench must outlive its Connections, since each closes itself
// in the device when it is destroyed.
Q_DECLARE_METATYPE(std::string)

namespace {

using Clock = RpcConnection::Clock;
using namespace std::chrono_literals;

// A row's value must have exactly its column's type in Qt Test, so a plain 0, an int, would not
// fit a std::size_t column; 0_z and 512_z do.
constexpr std::size_t operator""_z(unsigned long long value)
{
    return static_cast<std::size_t>(value);
}

// A conversation that is no SCPI, to see what the device hands one: what
// it is fed, as it came, and at each END the message told back.
struct StubConversations
{
    std::vector<std::pair<std::string, bool>> fed; // the bytes, and whether END came
    int made = 0;
    int unreadDropped = 0;

    // Writes down what it sees in the shared StubConversations, because the device owns the
    // conversations and may replace one, as at a device clear, before the test looks. The
    // StubConversations must therefore outlive the device.
    class Stub final : public Conversation
    {
    public:
        explicit Stub(StubConversations& all) : m_all(all) {}
        // Bytes without END are only gathered; END turns all that was gathered into one answer,
        // the angle brackets showing where the message began and ended. "FREQ" without END, then "
        // 1\n;x" with it, answer "<FREQ 1\n;x>\n".
        void feed(std::string_view bytes, bool messageEnds, std::string& answers) override
        {
            // Left out of the record so that a test can compare fed whole. An empty feed that
            // carries END is not skipped, for it completes a message.
            if (bytes.empty() && !messageEnds) {
                return; // only asked what is ready
            }
            m_all.fed.emplace_back(bytes, messageEnds);
            m_message.append(bytes);
            if (messageEnds) {
                // The exchange empties m_message in the same step, so the next message starts with
                // nothing of this one.
                answers += "<" + std::exchange(m_message, {}) + ">\n";
            }
        }
        bool wantsInput() const override { return true; }
        std::uint8_t statusByte(bool messageAvailable) const override
        {
            // The 0x80 stands in every answer and marks the byte as this conversation's; 0x10,
            // MAV, follows what the device passes in. So 0x90 while an answer waits and 0x80
            // otherwise.
            return 0x80 | (messageAvailable ? 0x10 : 0);
        }
        void unreadAnswersDropped() override { ++m_all.unreadDropped; }

    private:
        StubConversations& m_all;
        std::string m_message;
    };

    // The function the device hands over is ignored, since a stub's answers are ready within feed
    // itself. The factory keeps this object's address, so the object must neither move nor go
    // while the device can still make conversations.
    ConversationFactory factory()
    {
        return [this](std::function<void()>) {
            ++made;
            return std::make_unique<Stub>(*this);
        };
    }
};

// The instrument and its VXI-11 device, with a clock the test moves; the
// device's conversations SCPI's unless the test gives others.
struct Bench
{
    // Few, so that the bound over every connection is quickly reached.
    static constexpr std::size_t kMostConnections = 4;
    // Members are built in this order and destroyed in reverse: the instrument is given the
    // target, and the device's SCPI conversations are given the instrument. Moving one up would
    // hand out an object that is not built yet.
    RecordingScpiTarget target;
    ScpiInstrument instrument{target, "orlend,DDS,0,1.0"};
    Vxi11Device device;
    // Time stands still until a test moves it, so a timeout falls exactly where the test puts it
    // and nothing depends on how fast the machine runs.
    Clock::time_point now = Clock::time_point{} + 1h;
    explicit Bench(ConversationFactory conversations = {})
        : device(conversations ? std::move(conversations)
                               : scpiConversations(instrument, ScpiSession::scpiAlone()),
                 kMostConnections)
    {
        // A number to recognise: create_link tells it as the third word of its results, where
        // aLinkIsMadeToInst0Only looks for it.
        device.setAbortPort(4321);
    }
};

// One connection to the core program, as lab software makes it.
struct Connection
{
    Bench& bench;
    // Counts the device's calls of the callback below. Tests look at it to see that a connection
    // whose call waits is told when asking again is worth it: after an answer, an unlock or an
    // abort.
    int changes = 0;
    // The initialiser already uses bench, which must stay declared above. The device keeps a
    // callback into this object, so a Connection has to stay where it was made; tests that need to
    // end one early hold it by unique_ptr.
    Vxi11Device::ConnectionId id = bench.device.openConnection([this] { ++changes; });
    // The handler looks up id at each call, and the clock is given as a function, so moving
    // bench.now is seen at the next feed without telling the connection.
    RpcConnection rpc{[this](const RpcCall& call, bool waited) {
                          return bench.device.serveCore(id, call, waited);
                      },
                      Vxi11::RecordBound::kCore, [this] { return bench.now; }};
    std::uint32_t nextXid = 1;
    // Set when the RPC connection asks to be closed. From then on send feeds nothing more, so
    // later calls get no reply.
    bool dropped = false;
    // What the RPC connection has not taken yet, as a connection holds it.
    std::string pending;

    explicit Connection(Bench& bench) : bench(bench) {}
    // Takes the connection's links and the lock with it in the device. Letting a Connection go
    // thus plays a client that hangs up without destroy_link.
    ~Connection() { bench.device.closeConnection(id); }

    // Sends bytes; the replies that came, one record each.
    std::vector<Reply> send(std::string_view bytes)
    {
        pending.append(bytes);
        std::string replies;
        // One feed may take only a part of pending, so this goes on until a turn takes nothing.
        // The first turn runs even with nothing pending, unless the connection was dropped; poll
        // relies on that.
        for (bool took = true; took && !dropped;) {
            const RpcConnection::Fed fed = rpc.feed(pending, replies);
            // What was not taken stays for the next send, as when a call sent behind a waiting one
            // has to be held back.
            pending.erase(0, fed.taken);
            // A close ends the loop, but replies written before it are still read below.
            dropped = fed.closing;
            took = fed.taken > 0;
        }
        std::vector<Reply> out;
        for (const std::string& record : recordsIn(replies)) {
            out.push_back(readReply(record));
        }
        return out;
    }
    // A call of the core program; its reply, if it came at once.
    std::optional<Reply> call(std::uint32_t procedure, const std::string& arguments)
    {
        const std::vector<Reply> replies = send(
            markedRecord(callMessage(nextXid++, Vxi11::kCoreProgram, 1, procedure, arguments)));
        // No reply means that the call waits or that the connection was dropped. Callers that
        // dereference the result without looking count on an answer at once.
        if (replies.empty()) {
            return std::nullopt;
        }
        return replies.front();
    }
    // What a waiting call says now.
    std::optional<Reply> poll()
    {
        // Adds no bytes but still feeds once, which makes the RPC connection look at its waiting
        // call again: it gives the answer, a timeout by bench.now, or nothing yet.
        const std::vector<Reply> replies = send({});
        return replies.empty() ? std::nullopt : std::optional(replies.front());
    }
    std::uint32_t createLink(const std::string& device = "inst0", bool lock = false)
    {
        // The words are the client's id, lockDevice and a lock timeout of 0, followed by the
        // device's name. The results are the error, the link, the abort port and the longest write
        // taken.
        const auto reply = call(10, withOpaque(words({1234, lock ? 1u : 0u, 0}), device));
        // The error word is not looked at, so this is for links that are expected to be made; a
        // test that expects a refusal goes through call(10, ...) and reads word 0.
        return resultWords(*reply).at(1);
    }
    std::uint32_t write(std::uint32_t link, std::string_view data, std::uint32_t flags = 8)
    {
        // The words are the link, an I/O timeout of 1000 ms, a lock timeout of 0 and the flags,
        // where the default 8 is END. The reply is dereferenced unseen, so a write that is
        // expected to wait must go through call(11, ...) instead.
        return resultWords(*call(11, withOpaque(words({link, 1000, 0, flags}), data))).at(0);
    }
    // Returns the bare reply, because having none is a result too: with nothing to read, the call
    // waits for up to its I/O timeout of 1000 ms.
    std::optional<Reply> readCall(std::uint32_t link, std::uint32_t size = 1024,
                                  std::uint32_t flags = 0, char term = 0)
    {
        // The term character goes by way of unsigned char so that '\xFF' is sent as 255; a signed
        // char would be widened with its sign.
        return call(12, words({link, size, 1000, 0, flags, static_cast<unsigned char>(term)}));
    }
};

// A read's error, reason and data.
struct ReadResult
{
    std::uint32_t error;
    std::uint32_t reason;
    std::string data;
};

ReadResult readResult(const Reply& reply)
{
    XdrReader in(reply.results);
    // Braces fix the order of evaluation from left to right, so the error is read before the
    // reason; in a function call's parentheses the order would be open. A missing word becomes 99
    // and missing data "?", so a reply cut short is not mistaken for error 0 with empty data.
    ReadResult result{in.word().value_or(99), in.word().value_or(99), {}};
    result.data = std::string(in.opaque(1 << 20).value_or("?"));
    return result;
}

} // namespace

// Every test builds its own Bench, so no link, lock or time is carried from one to the next. Qt
// Test runs a slot ending in _data first, then the slot of the same name once for each row.
class Vxi11Test : public QObject
{
    Q_OBJECT

private slots:
    // Each program takes records as long as its longest call, with the
    // longest credentials and verifier, in fragments of any size; no
    // longer, so that a connection half-way through one holds little.
    void eachProgramTakesTheRecordsItsCallsNeedAndNoLonger_data()
    {
        QTest::addColumn<std::size_t>("bound");
        QTest::addColumn<std::string>("message");
        QTest::addColumn<std::size_t>("fragment"); // 0: the message in one
        QTest::addColumn<bool>("taken");
        // The six header words take 24 bytes, and credentials and verifier 4 + 4 + 400 = 408 each,
        // so 840 bytes come before the arguments. A call with empty AUTH_NONE fields needs only
        // 40.
        const auto longestCall = [](std::uint32_t program, std::uint32_t procedure,
                                    const std::string& arguments) {
            std::string message = words({1, 0, 2, program, 1, procedure});
            for (const std::uint32_t flavour : {1u, 0u}) { // AUTH_SYS, then AUTH_NONE
                message += withOpaque(words({flavour}), std::string(400, 'c'));
            }
            return message + arguments;
        };
        const std::string longestWrite = longestCall(
            Vxi11::kCoreProgram, 11,
            withOpaque(words({1, 1000, 0, 8}), std::string(Vxi11Device::kMaxRecvSize, 'x')));
        const std::size_t core = Vxi11::RecordBound::kCore;
        QTest::newRow("the core program's longest write") << core << longestWrite << 0_z << true;
        QTest::newRow("the same in fragments of 512 bytes")
            << core << longestWrite << 512_z << true;
        // These core - 3 bytes and the 4 of their record mark come to core + 1 on the wire.
        QTest::newRow("past the core program's bound")
            << core << std::string(core - 3, 'x') << 0_z << false;
        const std::size_t abort = Vxi11::RecordBound::kAbort;
        // 840 bytes of header and one word for the link: 844 bytes.
        QTest::newRow("device_abort")
            << abort << longestCall(Vxi11::kAbortProgram, 1, words({1})) << 0_z << true;
        QTest::newRow("2 KiB to the abort program")
            << abort << std::string(2048, 'x') << 0_z << false;
        const std::size_t portmapper = Portmapper::kLongestRecord;
        // GETADDR's arguments are program, version, network id, universal address and owner. The
        // address ends in the port's two bytes, 0 * 256 + 111 = 111. With each opaque's length
        // word and padding to four bytes this adds 8 + 8 + 20 + 16 = 52 bytes to the 840.
        const std::string getAddress = withOpaque(
            withOpaque(withOpaque(words({Vxi11::kCoreProgram, 1}), "tcp"), "127.0.0.1.0.111"),
            "superuser");
        QTest::newRow("rpcbind's GETADDR")
            << portmapper << longestCall(100000, 3, getAddress) << 0_z << true;
        QTest::newRow("4 KiB to the portmapper")
            << portmapper << std::string(4096, 'x') << 0_z << false;
    }
    void eachProgramTakesTheRecordsItsCallsNeedAndNoLonger()
    {
        QFETCH(std::size_t, bound);
        QFETCH(std::string, message);
        QFETCH(std::size_t, fragment);
        QFETCH(bool, taken);
        std::string record;
        // A row's 0 becomes the length of the whole message. This also keeps the loop's step above
        // 0, without which it would never end, as long as no row has an empty message.
        const std::size_t size = fragment ? fragment : message.size();
        for (std::size_t at = 0; at < message.size(); at += size) {
            const std::size_t length = std::min(size, message.size() - at);
            const bool last = at + length == message.size();
            // A record mark is the fragment's length, with the top bit set on the last fragment
            // alone: 512 bytes are marked 0x00000200, or 0x80000200 where they end the record.
            record += words({static_cast<std::uint32_t>(length) | (last ? 0x8000'0000 : 0)});
            record.append(message, at, length);
        }
        // Answers whatever call gets through with success, so the outcome rests on the record and
        // its header and not on any program's procedures.
        RpcConnection rpc(
            [](const RpcCall& call, bool) { return acceptedReply(call.xid, AcceptStat::Success); },
            bound);
        std::string replies;
        const RpcConnection::Fed fed = rpc.feed(record, replies);
        QCOMPARE(fed.closing, !taken);
        QCOMPARE(recordsIn(replies).size(), taken ? 1u : 0u);
        if (taken) {
            QCOMPARE(fed.taken, record.size());
        }
    }

    // 2^32 - 1 ms, what PyVISA's timeout=None sends, from a clock far on.
    void aWaitAsLongAsAClientMayAskNeverOverflowsItsDeadline()
    {
        Bench bench;
        Connection client(bench);
        const std::uint32_t link = client.createLink();
        // One hour is left before the clock's end, while 2^32 - 1 ms is nearly 50 days, so now
        // plus the timeout has no time point. The deadline has to stop at max().
        bench.now = Clock::time_point::max() - 1h;
        QVERIFY(!client.call(12, words({link, 1024, 0xFFFF'FFFF, 0, 0, 0})));
        QCOMPARE(client.rpc.wakeAt(), Clock::time_point::max());
        // A deadline that had wrapped round would lie in the past and end the read here with a
        // timeout; it has to wait still.
        bench.now += 30min;
        QVERIFY(!client.poll());
    }

    void whatIsNoRpcCallDropsTheConnection_data()
    {
        QTest::addColumn<std::string>("bytes");
        // Taken as a record mark, "*IDN" is 0x2A49444E: a fragment of some 709 million bytes, far
        // more than a record may hold.
        QTest::newRow("text") << std::string("*IDN?\n");
        QTest::newRow("a reply, not a call") << markedRecord(words({1, 1, 0, 0, 0, 0}));
        // Ends after the program's number, so version, procedure, credentials and verifier are all
        // missing.
        QTest::newRow("a call cut short") << markedRecord(words({1, 0, 2, 0x0607AF}));
    }
    void whatIsNoRpcCallDropsTheConnection()
    {
        QFETCH(std::string, bytes);
        Bench bench;
        Connection client(bench);
        QVERIFY(client.send(bytes).empty());
        QVERIFY(client.dropped);
    }

    void callsTheCoreProgramDoesNotServeAreRefusedByRpc_data()
    {
        QTest::addColumn<std::uint32_t>("program");
        QTest::addColumn<std::uint32_t>("version");
        QTest::addColumn<std::uint32_t>("procedure");
        QTest::addColumn<std::uint32_t>("acceptStat");
        // The last column is RPC's accept_stat: 1 is PROG_UNAVAIL, 2 PROG_MISMATCH, 3 PROC_UNAVAIL
        // and 4 GARBAGE_ARGS.
        QTest::newRow("another program") << 100000u << 2u << 3u << 1u;
        QTest::newRow("another version") << Vxi11::kCoreProgram << 2u << 10u << 2u;
        QTest::newRow("an unknown procedure") << Vxi11::kCoreProgram << 1u << 99u << 3u;
        QTest::newRow("create_link's arguments cut short")
            << Vxi11::kCoreProgram << 1u << 10u << 4u;
    }
    void callsTheCoreProgramDoesNotServeAreRefusedByRpc()
    {
        QFETCH(std::uint32_t, program);
        QFETCH(std::uint32_t, version);
        QFETCH(std::uint32_t, procedure);
        QFETCH(std::uint32_t, acceptStat);
        Bench bench;
        Connection client(bench);
        // One word of arguments serves all rows: it is too short for create_link, and in the
        // others the header alone is reason enough to refuse. Each refusal is an accepted reply
        // with its own status, so the connection stays open.
        const auto replies =
            client.send(markedRecord(callMessage(5, program, version, procedure, words({1}))));
        QCOMPARE(replies.size(), std::size_t{1});
        QCOMPARE(replies[0].acceptStat, acceptStat);
        QVERIFY(!client.dropped);
    }

    void anotherRpcVersionIsDeniedAndTheConnectionGoesOn()
    {
        Bench bench;
        Connection client(bench);
        // The third word, 3, is the RPC version. The call stops after its procedure, without
        // credentials, and is still answered: the version is judged before the rest is read.
        const std::string call = markedRecord(words({9, 0, 3, 0x0607AF, 1, 10}));
        std::string replies;
        const RpcConnection::Fed fed = client.rpc.feed(call, replies);
        QVERIFY(!fed.closing);
        QCOMPARE(fed.taken, call.size());
        // The words are the xid, REPLY, MSG_DENIED, RPC_MISMATCH, and the lowest and highest
        // version served, both 2. The call is fed to rpc directly, not through send, so that the
        // reply can be compared byte for byte with its mark.
        QCOMPARE(replies, markedRecord(words({9, 1, 1, 0, 2, 2})));
        QVERIFY(client.createLink() != 0);
    }

    void overlongCredentialsAreDeniedWithAuthErrorAndTheConnectionGoesOn_data()
    {
        QTest::addColumn<std::string>("message");
        QTest::addColumn<std::uint32_t>("why");
        // RPC allows 400 bytes, so 401 is the first length too long; XDR pads it to the next
        // multiple of four, 404.
        QTest::newRow("credentials longer than RPC allows: AUTH_BADCRED")
            << words({9, 0, 2, 0x0607AF, 1, 10, 1, 401}) + std::string(404, 'x') << 1u;
        // The promised length is close to 2^31 and no byte follows it, so the length must be
        // judged before anything is read or set aside for it.
        QTest::newRow("credentials promising more than came: AUTH_BADCRED")
            << words({9, 0, 2, 0x0607AF, 1, 10, 1, 0x7fff'ffff}) << 1u;
        // The pair 0, 0 before it is a valid empty AUTH_NONE credential, so the reader gets past
        // the credentials and fails at the verifier.
        QTest::newRow("a verifier longer than RPC allows: AUTH_BADVERF")
            << words({9, 0, 2, 0x0607AF, 1, 10, 0, 0, 1, 401}) + std::string(404, 'x') << 3u;
    }
    void overlongCredentialsAreDeniedWithAuthErrorAndTheConnectionGoesOn()
    {
        QFETCH(std::string, message);
        QFETCH(std::uint32_t, why);
        // MSG_DENIED, AUTH_ERROR and why.
        const std::string denied = words({9, 1, 1, 1, why});
        Bench bench;
        Connection client(bench);
        const std::vector<Reply> replies = client.send(markedRecord(message));
        QCOMPARE(replies.size(), std::size_t{1});
        QCOMPARE(replies[0].whole, denied);
        QVERIFY(!client.dropped);
        QVERIFY(client.createLink() != 0);
        // A datagram's reply is the same, unmarked.
        const RpcReading datagram = readRpcCall(message);
        QCOMPARE(datagram.kind, RpcReading::Kind::Denied);
        QCOMPARE(datagram.reply, denied);
    }

    void aLinkIsMadeToInst0Only()
    {
        Bench bench;
        Connection client(bench);
        const auto made = client.call(10, withOpaque(words({1, 0, 0}), "inst0"));
        // This name hides the function words from here on, which is why the calls below write
        // ::words.
        const auto words = resultWords(*made);
        QCOMPARE(words.at(0), Vxi11::Error::kNone);
        QCOMPARE(words.at(2), 4321u); // the abort program's port
        QCOMPARE(words.at(3), Vxi11Device::kMaxRecvSize);
        // The device's name is matched without regard to case.
        QCOMPARE(resultWords(*client.call(10, withOpaque(::words({1, 0, 0}), "INST0"))).at(0),
                 Vxi11::Error::kNone);
        QCOMPARE(resultWords(*client.call(10, withOpaque(::words({1, 0, 0}), "gpib0,5"))).at(0),
                 Vxi11::Error::kDeviceNotAccessible);
    }

    void aQueryIsWrittenAndItsAnswerRead()
    {
        Bench bench;
        Connection client(bench);
        const std::uint32_t link = client.createLink();
        // lxi's flags: WAITLOCK and END.
        QCOMPARE(client.write(link, "*IDN?", 0x9), Vxi11::Error::kNone);
        // The size is an upper bound: 5 MiB are asked for, and the read ends with the 17 bytes of
        // the answer, for the reason END.
        const ReadResult read = readResult(*client.readCall(link, 5'242'880));
        QCOMPARE(read.error, Vxi11::Error::kNone);
        QCOMPARE(read.reason, Vxi11::Reason::kEnd);
        QCOMPARE(read.data, std::string("orlend,DDS,0,1.0\n"));
    }

    // The device knows no dialect: a link's conversation gets the bytes and
    // the END of each write as they came, nothing added, and tells the
    // status byte but for MAV, which is the device's.
    void aLinkCarriesItsConversationsBytesAndEndsAsTheyCame()
    {
        StubConversations stubs;
        Bench bench(stubs.factory());
        Connection client(bench);
        const std::uint32_t link = client.createLink();
        QCOMPARE(stubs.made, 1);
        client.write(link, "FREQ", 0);
        client.write(link, " 1\n;x", Vxi11::Flag::kEnd);
        using Fed = std::vector<std::pair<std::string, bool>>;
        QCOMPARE(stubs.fed, (Fed{{"FREQ", false}, {" 1\n;x", true}}));
        const auto statusByte = [&] {
            return resultWords(*client.call(13, words({link, 0, 0, 0}))).at(1);
        };
        QCOMPARE(statusByte(), 0x90u);
        // A new message before the answer is read: dropped, and the
        // conversation told.
        client.write(link, "next");
        QCOMPARE(stubs.unreadDropped, 1);
        QCOMPARE(readResult(*client.readCall(link)).data, std::string("<next>\n"));
        // With the answer read, MAV is gone and only the stub's own 0x80 is left.
        QCOMPARE(statusByte(), 0x80u);
        // device_clear: a conversation anew.
        client.call(15, words({link, 0, 0, 0}));
        // The count shows that the device asked the factory again at the clear and did not go on
        // with the old conversation.
        QCOMPARE(stubs.made, 2);
        // The bytes above hold a FREQ command, which would have set a frequency had they reached
        // the instrument.
        QVERIFY(bench.target.sets.empty());
    }

    // END ends the message even inside a block that promised more, so the
    // next message is read as its own.
    void endEndsAMessageWhateverItHolds()
    {
        Bench bench;
        Connection client(bench);
        const std::uint32_t link = client.createLink();
        // #19 announces a block of nine bytes, and only "ab" comes. If the block could reach past
        // END, the next write's *IDN? would be swallowed as five of the seven bytes still owed.
        QCOMPARE(client.write(link, "FREQ #19ab"), Vxi11::Error::kNone);
        QCOMPARE(client.write(link, "*IDN?"), Vxi11::Error::kNone);
        QCOMPARE(readResult(*client.readCall(link)).data, std::string("orlend,DDS,0,1.0\n"));
        client.write(link, "SYST:ERR?");
        QCOMPARE(readResult(*client.readCall(link)).data,
                 std::string("-168,\"Block data not allowed\"\n"));
        QVERIFY(bench.target.sets.empty());
    }

    void aMessageMayComeInSeveralWritesEndCompletesIt()
    {
        Bench bench;
        Connection client(bench);
        const std::uint32_t link = client.createLink();
        QCOMPARE(client.write(link, "FREQ 7", 0), Vxi11::Error::kNone);
        // The number is split between two writes, "7" and "074000", and has to come out as
        // 7074000. The finished FREQ is not carried out yet either: nothing happens before END.
        QCOMPARE(client.write(link, "074000;:FREQ?", 0), Vxi11::Error::kNone);
        QVERIFY(bench.target.sets.empty());
        // A write without data is enough to bring END, and the whole message runs at that point.
        QCOMPARE(client.write(link, "", Vxi11::Flag::kEnd), Vxi11::Error::kNone);
        QCOMPARE(bench.target.sets, std::vector<std::int64_t>{7'074'000});
        QCOMPARE(readResult(*client.readCall(link)).data, std::string("+7.07400000E+06\n"));
    }

    void aReadEndsAtTheAnswersEndTheTermCharacterOrTheCount_data()
    {
        QTest::addColumn<std::uint32_t>("size");
        QTest::addColumn<std::uint32_t>("flags");
        QTest::addColumn<char>("term");
        QTest::addColumn<std::string>("first");
        QTest::addColumn<std::uint32_t>("reason");
        QTest::newRow("whole, END")
            << 1024u << 0u << '\0' << std::string("orlend,DDS,0,1.0\n") << Vxi11::Reason::kEnd;
        QTest::newRow("pyvisa's: term character newline, END and CHR")
            << 1024u << Vxi11::Flag::kTermCharSet << '\n'
            << std::string("orlend,DDS,0,1.0\n")
            << (Vxi11::Reason::kEnd | Vxi11::Reason::kCharacter);
        // The test's loop then reads "DDS,", "0," and at last "1.0\n", which holds no comma and so
        // ends for END alone.
        QTest::newRow("term character ','") << 1024u << Vxi11::Flag::kTermCharSet << ','
                                            << std::string("orlend,") << Vxi11::Reason::kCharacter;
        // Five reads fetch the 17 bytes: "orle", "nd,D", "DS,0", ",1.0" and "\n". Only the last
        // one carries END.
        QTest::newRow("the count first")
            << 4u << 0u << '\0' << std::string("orle") << Vxi11::Reason::kRequestCount;
        // The answer is 17 bytes long with its newline, so the count and the end are reached by
        // the same byte and both bits are set.
        QTest::newRow("the count exactly the answer")
            << 17u << 0u << '\0' << std::string("orlend,DDS,0,1.0\n")
            << (Vxi11::Reason::kEnd | Vxi11::Reason::kRequestCount);
    }
    void aReadEndsAtTheAnswersEndTheTermCharacterOrTheCount()
    {
        QFETCH(std::uint32_t, size);
        QFETCH(std::uint32_t, flags);
        QFETCH(char, term);
        QFETCH(std::string, first);
        QFETCH(std::uint32_t, reason);
        Bench bench;
        Connection client(bench);
        const std::uint32_t link = client.createLink();
        client.write(link, "*IDN?");
        ReadResult read = readResult(*client.readCall(link, size, flags, term));
        QCOMPARE(read.data, first);
        QCOMPARE(read.reason, reason);
        // The rest follows in the next reads.
        std::string whole = read.data;
        // Ends only at a read that carries END. A failed read leaves the test through the QCOMPARE
        // inside, so an error cannot keep this going round for ever.
        while (!(read.reason & Vxi11::Reason::kEnd)) {
            read = readResult(*client.readCall(link, size, flags, term));
            QCOMPARE(read.error, Vxi11::Error::kNone);
            whole += read.data;
        }
        QCOMPARE(whole, std::string("orlend,DDS,0,1.0\n"));
    }

    void aReadWithNothingToReadTimesOutWithoutHoldingOthersUp()
    {
        Bench bench;
        Connection waiting(bench);
        Connection other(bench);
        const std::uint32_t link = waiting.createLink();
        QVERIFY(!waiting.readCall(link)); // io_timeout 1000 ms
        // While a call waits the connection takes no further input, so replies keep the order of
        // the calls.
        QVERIFY(!waiting.rpc.wantsInput());
        QCOMPARE(waiting.rpc.wakeAt(), bench.now + 1000ms);
        // Another connection is served meanwhile.
        const std::uint32_t otherLink = other.createLink();
        QCOMPARE(other.write(otherLink, "FREQ 1000"), Vxi11::Error::kNone);
        // The deadline itself counts as passed: at 999 ms the read still waits, and at exactly
        // 1000 ms it ends.
        bench.now += 999ms;
        QVERIFY(!waiting.poll());
        bench.now += 1ms;
        QCOMPARE(readResult(*waiting.poll()).error, Vxi11::Error::kIoTimeout);
        // The link goes on.
        client_write_and_read(waiting, link);
    }

    void anAnswerThatWaitsForTheLineEndsTheWaitingRead()
    {
        Bench bench;
        bench.target.answerLater = true;
        Connection client(bench);
        const std::uint32_t link = client.createLink();
        client.write(link, "FREQ 7000000;*OPC?");
        // *OPC? cannot be answered before the FREQ ahead of it has met its fate on the line, which
        // the target holds back here.
        QVERIFY(!client.readCall(link));
        QCOMPARE(client.changes, 0);
        // The list of held callbacks is emptied before its first one runs, so whatever that
        // callback sets off starts a fresh list.
        std::exchange(bench.target.unanswered, {}).at(0)(ScpiReachedLine{});
        QVERIFY(client.changes > 0);
        QCOMPARE(readResult(*client.poll()).data, std::string("1\n"));
    }

    void afterAReadTimedOutTheNextQueryGetsItsOwnAnswer_data()
    {
        // When the line's fate comes: before the next query is written, or
        // while it waits for the stalled *OPC? to let it in.
        QTest::addColumn<bool>("fateBeforeTheQuery");
        QTest::newRow("the stall told before the next query") << true;
        QTest::newRow("the stall told while the next query waits") << false;
    }
    void afterAReadTimedOutTheNextQueryGetsItsOwnAnswer()
    {
        QFETCH(bool, fateBeforeTheQuery);
        Bench bench;
        bench.target.answerLater = true;
        Connection client(bench);
        const std::uint32_t link = client.createLink();
        client.write(link, "FREQ 2000;*OPC?");
        QVERIFY(!client.readCall(link));
        // One second is the read's whole I/O timeout, so the read gives up while the line is still
        // undecided and *OPC? is still owed an answer.
        bench.now += 1s;
        QCOMPARE(readResult(*client.poll()).error, Vxi11::Error::kIoTimeout);
        const auto stallEnds = [&] {
            std::exchange(bench.target.unanswered, {}).at(0)(ScpiLineFault{"took nothing"});
        };
        if (fateBeforeTheQuery) {
            stallEnds();
            QCOMPARE(client.write(link, "*IDN?"), Vxi11::Error::kNone);
        } else {
            // The new message is not let in until *OPC? is settled, so this write waits. It goes
            // through call because write would dereference the missing reply.
            QVERIFY(!client.call(11, withOpaque(words({link, 1000, 0, 8}), "*IDN?")));
            stallEnds();
            QCOMPARE(resultWords(*client.poll()).at(0), Vxi11::Error::kNone);
        }
        // The old *OPC?'s answer was dropped at the new query, as IEEE
        // 488.2's Query INTERRUPTED has it, after the line's own error.
        QCOMPARE(readResult(*client.readCall(link)).data, std::string("orlend,DDS,0,1.0\n"));
        // The error queue gives its oldest entry first: the line's fault, -240, and then the
        // interrupted query, -410. Of the first only the number is compared.
        client.write(link, "SYST:ERR?;:SYST:ERR?");
        const std::string errors = readResult(*client.readCall(link)).data;
        QVERIFY2(errors.starts_with("-240,") && errors.ends_with(";-410,\"Query INTERRUPTED\"\n"),
                 errors.c_str());
    }

    void opcSpeaksForItsOwnLinkAlone()
    {
        Bench bench;
        Connection first(bench);
        Connection second(bench);
        const std::uint32_t failing = first.createLink();
        const std::uint32_t other = second.createLink();
        // Both links drive the same target, so only an account kept for each link can tell them
        // apart: *OPC? says 0 where the link's own FREQ failed and 1 on the link that set nothing.
        bench.target.lineFails = true;
        first.write(failing, "FREQ 1000");
        second.write(other, "*OPC?");
        QCOMPARE(readResult(*second.readCall(other)).data, std::string("1\n"));
        first.write(failing, "*OPC?");
        QCOMPARE(readResult(*first.readCall(failing)).data, std::string("0\n"));
    }

    void theStatusByteSaysAnAnswerWaits()
    {
        Bench bench;
        Connection client(bench);
        const std::uint32_t link = client.createLink();
        // Gives both result words, the error and then the status byte. In the byte 0x10 is MAV, an
        // answer waiting, and 0x04 tells that the error queue is not empty.
        const auto statusByte = [&] {
            return resultWords(*client.call(13, words({link, 0, 0, 0})));
        };
        QCOMPARE(statusByte(), (std::vector<std::uint32_t>{0, 0}));
        client.write(link, "*IDN?");
        QCOMPARE(statusByte(), (std::vector<std::uint32_t>{0, 0x10}));
        client.write(link, "NO:SUCH:COMMAND");
        // The unread answer was dropped by the next message (-410), and the
        // queue holds that and the unknown header.
        QCOMPARE(statusByte(), (std::vector<std::uint32_t>{0, 0x04}));
        client.write(link, "SYST:ERR?;:SYST:ERR?");
        QCOMPARE(readResult(*client.readCall(link)).data,
                 std::string("-410,\"Query INTERRUPTED\";-113,\"Undefined header\"\n"));
    }

    void aDeviceClearDropsTheUnreadAnswerAndTheHalfMessage()
    {
        Bench bench;
        Connection client(bench);
        const std::uint32_t link = client.createLink();
        client.write(link, "*IDN?");
        client.write(link, "FREQ 12", 0);
        QCOMPARE(resultWords(*client.call(15, words({link, 0, 0, 0}))).at(0), Vxi11::Error::kNone);
        QVERIFY(!client.readCall(link)); // nothing to read
        // The read has to end before the next write, since the connection serves no other call
        // while one waits.
        bench.now += 1s;
        client.poll();
        // Had "FREQ 12" survived the clear, this would complete it to 12000. Instead the frequency
        // is still zero and the target was never set.
        client.write(link, "000;:FREQ?");
        QCOMPARE(readResult(*client.readCall(link)).data, std::string("+0.00000000E+00\n"));
        QVERIFY(bench.target.sets.empty());
    }

    void whileOneLinkHoldsTheLockAnotherCanNeitherLockNorWrite()
    {
        Bench bench;
        Connection first(bench);
        Connection second(bench);
        const std::uint32_t holder = first.createLink();
        const std::uint32_t other = second.createLink();
        // The last word is the lock timeout of 500 ms, which matters only with the WAITLOCK flag;
        // without it a held lock is refused at once.
        const auto lock = [](Connection& client, std::uint32_t link, std::uint32_t flags) {
            return client.call(18, words({link, flags, 500}));
        };
        QCOMPARE(resultWords(*lock(first, holder, 0)).at(0), Vxi11::Error::kNone);
        QCOMPARE(resultWords(*lock(second, other, 0)).at(0), Vxi11::Error::kLocked);
        QCOMPARE(second.write(other, "FREQ 1000", 0x8), Vxi11::Error::kLocked);
        QCOMPARE(readResult(*second.readCall(other)).error, Vxi11::Error::kLocked);
        QVERIFY(bench.target.sets.empty());
        // Unlocking what one does not hold.
        QCOMPARE(resultWords(*second.call(19, words({other}))).at(0), Vxi11::Error::kNoLockHeld);
        // One that waits for the lock gets it once it is given up.
        QVERIFY(!lock(second, other, Vxi11::Flag::kWaitLock));
        QCOMPARE(resultWords(*first.call(19, words({holder}))).at(0), Vxi11::Error::kNone);
        // The unlock has to tell the waiting connection; otherwise nothing would make it ask again
        // before its timeout.
        QVERIFY(second.changes > 0);
        QCOMPARE(resultWords(*second.poll()).at(0), Vxi11::Error::kNone);
        // The flags 0x9 are WAITLOCK and END, but write sends a lock timeout of 0, so the answer
        // is an error at once and not a wait. The roles have changed: the former holder is now the
        // one locked out.
        QCOMPARE(first.write(holder, "FREQ 1000", 0x9), Vxi11::Error::kLocked);
    }

    void aWaitForTheLockEndsAtItsTimeout()
    {
        Bench bench;
        Connection first(bench);
        Connection second(bench);
        const std::uint32_t holder = first.createLink();
        const std::uint32_t other = second.createLink();
        first.call(18, words({holder, 0, 0}));
        // The I/O timeout is 1000 ms and the lock timeout 250 ms. A write that waits for the lock
        // ends by the second, and with the error Locked, not with an I/O timeout.
        QVERIFY(!second.call(11, withOpaque(words({other, 1000, 250, 0x9}), "FREQ 1000")));
        bench.now += 250ms;
        QCOMPARE(resultWords(*second.poll()).at(0), Vxi11::Error::kLocked);
        QVERIFY(bench.target.sets.empty());
    }

    void theLockGoesWithItsLinkAndItsConnection()
    {
        Bench bench;
        Connection other(bench);
        const std::uint32_t otherLink = other.createLink();
        {
            Connection holder(bench);
            const std::uint32_t link = holder.createLink("inst0", true); // lockDevice
            QCOMPARE(other.write(otherLink, "FREQ 1000"), Vxi11::Error::kLocked);
            QCOMPARE(resultWords(*holder.call(23, words({link}))).at(0), Vxi11::Error::kNone);
            QCOMPARE(other.write(otherLink, "FREQ 1000"), Vxi11::Error::kNone);
            holder.createLink("inst0", true);
            QCOMPARE(other.write(otherLink, "FREQ 2000"), Vxi11::Error::kLocked);
        } // the connection ends without destroy_link
        QCOMPARE(other.write(otherLink, "FREQ 2000"), Vxi11::Error::kNone);
        // Only the writes made after destroy_link and after the connection's end got through. The
        // refused ones were not kept to be carried out later.
        QCOMPARE(bench.target.sets, (std::vector<std::int64_t>{1000, 2000}));
    }

    void aLinkBelongsToItsConnection_data()
    {
        // Each procedure that names a link, and its arguments after the link.
        QTest::addColumn<std::uint32_t>("procedure");
        QTest::addColumn<std::string>("rest");
        QTest::newRow("device_write") << 11u << withOpaque(words({1000, 0, 8}), "FREQ 1000");
        QTest::newRow("device_read") << 12u << words({1024, 0, 0, 0, 0});
        QTest::newRow("device_readstb") << 13u << words({0, 0, 0});
        QTest::newRow("device_trigger") << 14u << words({0, 0, 0});
        QTest::newRow("device_clear") << 15u << words({0, 0, 0});
        QTest::newRow("device_remote") << 16u << words({0, 0, 0});
        QTest::newRow("device_local") << 17u << words({0, 0, 0});
        QTest::newRow("device_lock") << 18u << words({0, 0});
        QTest::newRow("device_unlock") << 19u << std::string();
        QTest::newRow("destroy_link") << 23u << std::string();
    }
    void aLinkBelongsToItsConnection()
    {
        QFETCH(std::uint32_t, procedure);
        QFETCH(std::string, rest);
        Bench bench;
        auto owner = std::make_unique<Connection>(bench);
        Connection other(bench);
        const std::uint32_t link = owner->createLink();
        // Gives the link something to lose, an unread answer and then the lock, so that a clear,
        // an unlock or a destroy_link obeyed for the wrong connection shows in the checks below.
        owner->write(link, "*IDN?");
        owner->call(18, words({link, 0, 0})); // the lock
        // On another connection the id names no link: nothing is done to it.
        const auto refused = other.call(procedure, words({link}) + rest);
        QCOMPARE(resultWords(*refused).at(0), Vxi11::Error::kInvalidLink);
        QVERIFY(bench.device.holdsLock(owner->id));
        QCOMPARE(readResult(*owner->readCall(link)).data, std::string("orlend,DDS,0,1.0\n"));
        QVERIFY(bench.target.sets.empty());
        // Gone with its own connection.
        owner.reset();
        const std::uint32_t otherLink = other.createLink();
        // This write would be refused as locked if the owner's lock had outlived its connection.
        QCOMPARE(other.write(otherLink, "FREQ 1000"), Vxi11::Error::kNone);
    }

    void theNullProcedureIsAnsweredOnBothPrograms()
    {
        Bench bench;
        Connection client(bench);
        const auto null = client.call(0, {});
        QCOMPARE(null->acceptStat, 0u);
        QCOMPARE(null->results, std::string());
        const std::string message = callMessage(3, Vxi11::kAbortProgram, 1, 0, {});
        // The device is asked directly here, so the reply carries no record mark. std::get throws
        // unless the outcome is a finished reply.
        const RpcOutcome abortNull = bench.device.serveAbort(readRpcCall(message).call);
        QCOMPARE(std::get<std::string>(abortNull), acceptedReply(3, AcceptStat::Success));
    }

    void anAbortEndsTheLinksWaitingRead()
    {
        Bench bench;
        Connection client(bench);
        const std::uint32_t link = client.createLink();
        // Each abort comes on a connection of its own, because the core connection takes no input
        // while its read waits. The device finds the read by the link's number alone.
        const auto abort = [&] {
            RpcConnection abortConnection(
                [&](const RpcCall& call, bool) { return bench.device.serveAbort(call); },
                Vxi11::RecordBound::kAbort);
            std::string replies;
            abortConnection.feed(
                markedRecord(callMessage(1, Vxi11::kAbortProgram, 1, 1, words({link}))), replies);
            return resultWords(readReply(recordsIn(replies).at(0))).at(0);
        };
        // Nothing waits: nothing to end, and the next read is not spoilt.
        QCOMPARE(abort(), Vxi11::Error::kNone);
        client.write(link, "*IDN?");
        QCOMPARE(readResult(*client.readCall(link)).error, Vxi11::Error::kNone);
        // The answer was read just before, so this read has nothing to return and waits, which
        // gives the second abort something to end.
        QVERIFY(!client.readCall(link));
        QCOMPARE(abort(), Vxi11::Error::kNone);
        QVERIFY(client.changes > 0);
        QCOMPARE(readResult(*client.poll()).error, Vxi11::Error::kAbort);
        client_write_and_read(client, link);
    }

    void whatTheInstrumentDoesNotDoIsNotSupported_data()
    {
        QTest::addColumn<std::uint32_t>("procedure");
        QTest::newRow("device_enable_srq") << 20u;
        QTest::newRow("device_docmd") << 22u;
        QTest::newRow("create_intr_chan") << 25u;
        QTest::newRow("destroy_intr_chan") << 26u;
    }
    void whatTheInstrumentDoesNotDoIsNotSupported()
    {
        QFETCH(std::uint32_t, procedure);
        Bench bench;
        Connection client(bench);
        const std::uint32_t link = client.createLink();
        // VXI-11 knows these procedures, so the refusal is its own error inside an accepted reply,
        // unlike procedure 99 above, which RPC itself turns down.
        QCOMPARE(resultWords(*client.call(procedure, words({link, 0, 0, 0, 0, 0, 0, 0}))).at(0),
                 Vxi11::Error::kNotSupported);
    }

    void aWriteLongerThanMaxRecvSizeIsRefused()
    {
        Bench bench;
        Connection client(bench);
        const std::uint32_t link = client.createLink();
        // The record still fits the core program's bound, which leaves room for credentials that
        // this call does not carry. So the write reaches the device and gets an error, and the
        // connection is not dropped for its length.
        QCOMPARE(client.write(link, std::string(Vxi11Device::kMaxRecvSize + 1, 'x')),
                 Vxi11::Error::kParameter);
        QVERIFY(!client.dropped);
    }

    void linksAreBoundedPerConnectionAndOverAll()
    {
        Bench bench;
        const auto refused = [](Connection& client) {
            const auto reply = client.call(10, withOpaque(words({1, 0, 0}), "inst0"));
            return resultWords(*reply).at(0) == Vxi11::Error::kOutOfResources;
        };
        std::vector<std::unique_ptr<Connection>> clients;
        // Counts links, not connections. The inner loop fills one connection's share at a time, so
        // this meets mostLinks() exactly when that is a multiple of the share; otherwise a
        // createLink inside would fail.
        for (std::size_t made = 0; made < bench.device.mostLinks();) {
            auto& client = *clients.emplace_back(std::make_unique<Connection>(bench));
            for (std::size_t i = 0; i < Vxi11Device::kMostLinksPerConnection; ++i, ++made) {
                QVERIFY(client.createLink() != 0);
            }
            // One connection takes no more than its share.
            QVERIFY(refused(client));
        }
        Connection newcomer(bench);
        // The newcomer has no link yet, so it is the bound over all connections that refuses it
        // and not its own share.
        QVERIFY(refused(newcomer));
        // A link that goes makes room for another, on any connection.
        clients.front().reset();
        QVERIFY(newcomer.createLink() != 0);
    }

    void aConnectionHoldsTheLockWhileOneOfItsLinksDoes()
    {
        Bench bench;
        Connection holder(bench);
        Connection other(bench);
        other.createLink();
        QVERIFY(!bench.device.holdsLock(holder.id));
        holder.createLink();
        // The second of two links takes the lock, so an answer that looked at the connection's
        // first link alone would be wrong.
        const std::uint32_t locking = holder.createLink();
        holder.call(18, words({locking, 0, 0}));
        QVERIFY(bench.device.holdsLock(holder.id));
        QVERIFY(!bench.device.holdsLock(other.id));
        holder.call(19, words({locking}));
        QVERIFY(!bench.device.holdsLock(holder.id));
    }

    // The session its server drives: given up when a newcomer needs its
    // place, but kept while one of its links holds the lock; its links and
    // the lock go with it.
    void aCoreConnectionIsKeptWhileOneOfItsLinksHoldsTheLock()
    {
        Bench bench;
        auto holder = std::make_unique<Vxi11CoreConnection>(
            bench.device, [] {}, [&bench] { return bench.now; });
        std::uint32_t xid = 1;
        // Does for Vxi11CoreConnection what Connection::call does above. The at(0) throws when no
        // reply came, so this is for calls that are answered at once.
        const auto ask = [&](std::uint32_t procedure, const std::string& arguments) {
            std::string replies;
            holder->feed(
                markedRecord(callMessage(xid++, Vxi11::kCoreProgram, 1, procedure, arguments)),
                replies);
            return resultWords(readReply(recordsIn(replies).at(0)));
        };
        QCOMPARE(holder->place(), ClientSession::Place::GivenUpWhenNeeded);
        const std::uint32_t link = ask(10, withOpaque(words({1, 0, 0}), "inst0")).at(1);
        QCOMPARE(ask(18, words({link, 0, 0})).at(0), Vxi11::Error::kNone);
        QCOMPARE(holder->place(), ClientSession::Place::Kept);
        Connection other(bench);
        const std::uint32_t theirs = other.createLink();
        QCOMPARE(resultWords(*other.call(18, words({theirs, 0, 0}))).at(0), Vxi11::Error::kLocked);
        // Ends the session without device_unlock or destroy_link; the lock must go all the same,
        // and the other link then gets it.
        holder.reset();
        QCOMPARE(resultWords(*other.call(18, words({theirs, 0, 0}))).at(0), Vxi11::Error::kNone);
    }

private:
    // Shows that a link is still usable after a timeout or an abort. It stands outside the private
    // slots, so Qt Test does not run it as a test. A QCOMPARE that fails here records the failure
    // but returns only from this helper, and the calling test goes on.
    static void client_write_and_read(Connection& client, std::uint32_t link)
    {
        QCOMPARE(client.write(link, "*IDN?"), Vxi11::Error::kNone);
        QCOMPARE(readResult(*client.readCall(link)).data, std::string("orlend,DDS,0,1.0\n"));
    }
};

// No application object is made, since nothing here needs an event loop: the tests move the clock
// and call the device themselves.
ORLEND_TEST_APPLESS_MAIN(Vxi11Test)
#include "tst_vxi11.moc"
