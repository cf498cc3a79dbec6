// Registering with rpcbind, below its socket: the calls as rpcbind reads
// them, and what is done about a mapping already there (a live program's
// left alone, an ended one's replaced where rpcbind lets it be), about
// rpcbind not answering, and at the end.
#include "RpcClientMessage.h"
#include "RpcMessage.h"
#include "Rpcbind.h"
#include "RpcbindRegistration.h"
#include "TestSuite.h"
#include "Xdr.h"

#include <QStringList>
#include <QTest>

namespace {

// The expected call strings in the tests spell this number out in digits, so the two have to
// change together.
constexpr std::uint32_t kCore = 395183;

// Both the entry a scripted DUMP lists and the mapping a test expects to be told of come from
// here, so the two agree in every field, the owner included.
Rpcbind::Mapping mappingAt(const char* address, const char* owner = "superuser")
{
    return {kCore, 1, "tcp", address, owner};
}

// What rpcbind answers and the programs it names do, as a test sets it.
struct Script
{
    // Checked before the call is even read, so nothing is written down: a test sees an empty list
    // of calls.
    bool absent = false; // nothing listens on its socket
    // DUMP's mappings; nothing: no reply in time.
    std::optional<std::vector<Rpcbind::Mapping>> dump = std::vector<Rpcbind::Mapping>{};
    // Three states each: true or false is what the reply carries, while nothing means the call is
    // written down but no reply comes.
    std::optional<bool> unset = true;
    std::optional<bool> set = true;
    // The program at a mapping's port: a reply with this status, or none.
    RpcbindPeer::Probe probe = RpcbindPeer::Probe::Refused;
    // Looked at only when the probe is Replied. With this default the program answers but does not
    // know the procedure, which still counts as alive.
    AcceptStat probeStatus = AcceptStat::ProcedureUnavailable;
};

// rpcbind as the script has it, each call written down as it was read.
class ScriptedRpcbind final : public RpcbindPeer
{
public:
    explicit ScriptedRpcbind(Script script) : m_script(std::move(script)) {}

    // In the order they were made, probes included. Tests compare the whole list, so an extra call
    // fails them as surely as a missing one, and they clear it between registering and
    // unregistering.
    QStringList calls;

    // Reads the call back from its bytes rather than trusting the caller, so a badly written
    // header shows in the list of calls. The reply is filled only where Replied is returned.
    Answer ask(const std::string& call, std::string& reply) override
    {
        if (m_script.absent) {
            return Answer::Unsent;
        }
        const RpcReading reading = readRpcCall(call);
        if (reading.kind != RpcReading::Kind::Call || reading.call.program != Rpcbind::kProgram ||
            reading.call.version != Rpcbind::kVersion) {
            calls << QStringLiteral("garbage");
            return Answer::Silent;
        }
        // The procedure numbers are those of the rpcbind protocol itself.
        switch (reading.call.procedure) {
        case 1:
            return done("SET", reading.call, m_script.set, reply);
        case 2:
            return done("UNSET", reading.call, m_script.unset, reply);
        case 4:
            calls << QStringLiteral("DUMP");
            // No list at all is silence; an empty list is a successful reply that says nothing is
            // mapped.
            if (!m_script.dump) {
                return Answer::Silent;
            }
            // The reply repeats the call's own xid, because a reply bearing another one is read as
            // none.
            reply = acceptedReply(reading.call.xid, AcceptStat::Success, dumped(*m_script.dump));
            return Answer::Replied;
        }
        calls << QStringLiteral("procedure %1").arg(reading.call.procedure);
        return Answer::Silent;
    }

    // Stands in for the program at the mapping's address. Each probe goes into the same list as
    // the calls to rpcbind, so a test also sees that it came between the DUMP and the UNSET.
    Probe probe(const Rpcbind::Mapping& where, const std::string& call, std::string& reply) override
    {
        const RpcReading reading = readRpcCall(call);
        // The word NULL is fixed text, but program, version and procedure are those read from the
        // call: a probe of the wrong procedure would end in another number than 0.
        calls << QStringLiteral("NULL to %1 (%2 v%3 procedure %4)")
                     .arg(QString::fromStdString(where.address))
                     .arg(reading.call.program)
                     .arg(reading.call.version)
                     .arg(reading.call.procedure);
        if (m_script.probe == Probe::Replied) {
            reply = acceptedReply(reading.call.xid, m_script.probeStatus);
        }
        return m_script.probe;
    }

private:
    // SET and UNSET: the mapping they carry written down, then the answer.
    Answer done(const char* name, const RpcCall& call, std::optional<bool> answer,
                std::string& reply)
    {
        // XDR marks no fields, so they have to be read in exactly this order: program, version,
        // netid, address, owner.
        XdrReader in(call.arguments);
        const auto program = in.word();
        const auto version = in.word();
        const auto netid = in.opaque(64);
        const auto address = in.opaque(64);
        in.opaque(64); // the owner, which rpcbind takes from the socket
        // An UNSET with empty netid and address would leave two spaces at the end; trimming them
        // gives "UNSET 395183 v1". A field that could not be read appears as 0 or as nothing.
        calls << QStringLiteral("%1 %2 v%3 %4 %5")
                     .arg(QLatin1String(name))
                     .arg(program.value_or(0))
                     .arg(version.value_or(0))
                     .arg(QString::fromStdString(std::string(netid.value_or(""))))
                     .arg(QString::fromStdString(std::string(address.value_or(""))))
                     .trimmed();
        // Comes after the call is written down, so an unanswered SET or UNSET still shows among
        // the calls.
        if (!answer) {
            return Answer::Silent;
        }
        std::string result;
        XdrWriter(result).word(*answer ? 1 : 0);
        reply = acceptedReply(call.xid, AcceptStat::Success, result);
        return Answer::Replied;
    }

    // An XDR list: a 1 before each mapping says that one follows, and a 0 ends it. With no
    // mappings the result is that 0 alone.
    static std::string dumped(const std::vector<Rpcbind::Mapping>& mappings)
    {
        std::string list;
        XdrWriter out(list);
        for (const Rpcbind::Mapping& mapping : mappings) {
            out.word(1).word(mapping.program).word(mapping.version);
            out.opaque(mapping.netid).opaque(mapping.address).opaque(mapping.owner);
        }
        out.word(0);
        return list;
    }

    Script m_script;
};

using Kind = RpcbindRegistration::Outcome::Kind;
// Port 5001 is 19 × 256 + 137, hence the 127.0.0.1.19.137 in the expected SET. The mapping found
// already there ends in 19.136, port 5000, so the two cannot be mistaken for each other.
const Rpcbind::TcpAddress kHere = Rpcbind::tcpAddress("127.0.0.1", 5001);

} // namespace

// Lets the types be columns of test data. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(RpcbindRegistration::Outcome::Kind)

class RpcbindTest : public QObject
{
    Q_OBJECT

private slots:
    // The port follows the host as two decimal bytes, the high one first: 111 is 0 × 256 + 111, so
    // it ends in 0.111, and 65535 ends in 255.255.
    void universalAddresses_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("netid");
        QTest::addColumn<QString>("address");
        QTest::newRow("IPv4") << "127.0.0.1" << 5001 << "tcp"
                              << "127.0.0.1.19.137";
        QTest::newRow("every address") << "0.0.0.0" << 111 << "tcp"
                                       << "0.0.0.0.0.111";
        QTest::newRow("IPv6") << "::1" << 65535 << "tcp6"
                              << "::1.255.255";
    }

    // Goes both ways: the address is written from host and port, then read back, and has to give
    // the same two again.
    void universalAddresses()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, netid);
        QFETCH(QString, address);
        const Rpcbind::TcpAddress written =
            Rpcbind::tcpAddress(host.toStdString(), static_cast<std::uint16_t>(port));
        QCOMPARE(QString::fromStdString(written.netid), netid);
        QCOMPARE(QString::fromStdString(written.address), address);
        const auto read = Rpcbind::hostAndPort(written.address);
        QVERIFY(read);
        QCOMPARE(QString::fromStdString(read->host), host);
        QCOMPARE(int(read->port), port);
    }

    void addressesThatAreNone_data()
    {
        QTest::addColumn<QString>("address");
        // Split at its last two dots this would be host 127.0 with port bytes 0 and 1, so it is
        // refused only if the host is looked at as well.
        QTest::newRow("no port") << "127.0.0.1";
        QTest::newRow("one byte of it") << "1.19";
        QTest::newRow("a byte past 255") << "127.0.0.1.256.1";
        QTest::newRow("not a number") << "127.0.0.1.x.1";
        QTest::newRow("empty byte") << "127.0.0.1..1";
        QTest::newRow("no host") << ".19.137";
    }

    void addressesThatAreNone()
    {
        QFETCH(QString, address);
        QVERIFY(!Rpcbind::hostAndPort(address.toStdString()));
    }

    // A reply that cannot be used has to read as nothing, not as false, which would mean that
    // rpcbind refused. One good reply with xid 7 is taken first, to show that the later ones fail
    // for their own fault alone.
    void repliesToAnotherCallOrBrokenAreNone()
    {
        std::string done;
        XdrWriter(done).word(1);
        const std::string reply = acceptedReply(7, AcceptStat::Success, done);
        QCOMPARE(Rpcbind::readDone(reply, 7), std::optional(true));
        QVERIFY(!Rpcbind::readDone(reply, 8));
        // One byte less leaves three of the four that the result's word needs.
        QVERIFY(!Rpcbind::readDone(reply.substr(0, reply.size() - 1), 7));
        QVERIFY(!Rpcbind::readDone(acceptedReply(7, AcceptStat::ProcedureUnavailable), 7));
        std::string unended;
        // Stops after the address: the mapping's owner and the 0 that ends the list are both
        // lacking.
        XdrWriter(unended).word(1).word(kCore).word(1).opaque("tcp").opaque("1.2.3.4.0.1");
        QVERIFY(!Rpcbind::readDump(acceptedReply(7, AcceptStat::Success, unended), 7));
    }

    // Each row changes only what it needs from the default script, in which nothing is mapped, a
    // probe is refused, and SET and UNSET succeed. The last column says whether an UNSET is owed
    // at the end.
    void registering_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<Kind>("outcome");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("holds");
        const QString dump = QStringLiteral("DUMP");
        const QString set = QStringLiteral("SET 395183 v1 tcp 127.0.0.1.19.137");
        const QString unset = QStringLiteral("UNSET 395183 v1");
        const QString probe = QStringLiteral("NULL to 127.0.0.1.19.136 (395183 v1 procedure 0)");
        const std::vector<Rpcbind::Mapping> another{mappingAt("127.0.0.1.19.136")};
        // The first differs in program, the second only in version; neither may lead to a probe or
        // an UNSET.
        const std::vector<Rpcbind::Mapping> ofOthers{{100000, 2, "tcp", "0.0.0.0.0.111", "sup"},
                                                     {kCore, 2, "tcp", "0.0.0.0.0.112", "sup"}};

        QTest::newRow("none mapped")
            << Script{} << Kind::Registered << QStringList{dump, set} << true;
        QTest::newRow("other programs' and versions' mappings untouched")
            << Script{.dump = ofOthers} << Kind::Registered << QStringList{dump, set} << true;
        QTest::newRow("a live program's left alone")
            << Script{.dump = another, .probe = RpcbindPeer::Probe::Replied} << Kind::HeldByAnother
            << QStringList{dump, probe} << false;
        QTest::newRow("a live program answering NULL's left alone")
            << Script{.dump = another,
                      .probe = RpcbindPeer::Probe::Replied,
                      .probeStatus = AcceptStat::Success}
            << Kind::HeldByAnother << QStringList{dump, probe} << false;
        // Silence does not prove that a program has ended, so its mapping stays. Only a refused
        // connection, or a reply that the program is not there, lets it be replaced.
        QTest::newRow("a stuck program's left alone")
            << Script{.dump = another, .probe = RpcbindPeer::Probe::Silent} << Kind::HeldByAnother
            << QStringList{dump, probe} << false;
        QTest::newRow("an ended program's replaced")
            << Script{.dump = another} << Kind::Registered << QStringList{dump, probe, unset, set}
            << true;
        QTest::newRow("one whose port another program has now replaced")
            << Script{.dump = another,
                      .probe = RpcbindPeer::Probe::Replied,
                      .probeStatus = AcceptStat::ProgramUnavailable}
            << Kind::Registered << QStringList{dump, probe, unset, set} << true;
        // A refused UNSET does not settle it, since SET is tried all the same. Refused too, it
        // shows that the old mapping still stands; made, as in the next row, it shows that the
        // mapping had already gone.
        QTest::newRow("another user's, which may not be removed")
            << Script{.dump = another, .unset = false, .set = false} << Kind::StaleOfAnotherUser
            << QStringList{dump, probe, unset, set} << false;
        QTest::newRow("gone between the dump and the unset")
            << Script{.dump = another, .unset = false} << Kind::Registered
            << QStringList{dump, probe, unset, set} << true;
        QTest::newRow("refused") << Script{.set = false} << Kind::Refused << QStringList{dump, set}
                                 << false;
        QTest::newRow("silent at once")
            << Script{.dump = std::nullopt} << Kind::Silent << QStringList{dump} << false;
        // Without an answer to the UNSET no SET follows, so there is nothing to undo.
        QTest::newRow("silent at the unset")
            << Script{.dump = another, .unset = std::nullopt} << Kind::Silent
            << QStringList{dump, probe, unset} << false;
        // A set unanswered may yet be made: it is undone at the end.
        QTest::newRow("silent at the set")
            << Script{.set = std::nullopt} << Kind::Silent << QStringList{dump, set} << true;
        QTest::newRow("no rpcbind")
            << Script{.absent = true} << Kind::Absent << QStringList{} << false;
    }

    // Takes one registration through its whole life against the same script: registering, then
    // giving up what it holds.
    void registering()
    {
        QFETCH(Script, script);
        QFETCH(Kind, outcome);
        QFETCH(QStringList, calls);
        QFETCH(bool, holds);
        ScriptedRpcbind rpcbind(script);
        RpcbindRegistration registration(kCore, 1);
        const auto registered = registration.registerAt(rpcbind, kHere);
        QCOMPARE(registered.kind, outcome);
        QCOMPARE(rpcbind.calls, calls);
        QCOMPARE(registration.holds(), holds);
        if (outcome == Kind::HeldByAnother || outcome == Kind::StaleOfAnotherUser) {
            QCOMPARE(registered.held, mappingAt("127.0.0.1.19.136"));
        }
        // At the end, only its own mapping goes (or one it may have made).
        rpcbind.calls.clear();
        // Expected in every row. Where nothing is held no call is made, so even an absent rpcbind
        // does no harm, and an UNSET answered with false, as in the row of the mapping gone before
        // the unset, counts as done.
        QCOMPARE(registration.unregister(rpcbind).kind, Kind::Unregistered);
        QCOMPARE(rpcbind.calls, holds ? QStringList{"UNSET 395183 v1"} : QStringList{});
        QVERIFY(!registration.holds());
    }

    // A registration that holds a mapping knows it for its own, so neither DUMP nor probe comes
    // before the UNSET. Port 5002 is 19 × 256 + 138.
    void itsOwnMappingMovesWithoutAsking()
    {
        ScriptedRpcbind rpcbind(Script{});
        RpcbindRegistration registration(kCore, 1);
        registration.registerAt(rpcbind, kHere);
        rpcbind.calls.clear();
        const auto moved = registration.registerAt(rpcbind, Rpcbind::tcpAddress("127.0.0.1", 5002));
        QCOMPARE(moved.kind, Kind::Registered);
        QCOMPARE(rpcbind.calls,
                 (QStringList{"UNSET 395183 v1", "SET 395183 v1 tcp 127.0.0.1.19.138"}));
    }

    // Unregistering drops the claim only once rpcbind has answered. The peer is given anew with
    // each call, so a second one can answer where the first was silent.
    void anUnansweredUnsetIsAskedAgain()
    {
        // Still answers DUMP and SET, so the registration succeeds and only its end goes
        // unanswered.
        ScriptedRpcbind silent(Script{.unset = std::nullopt});
        RpcbindRegistration registration(kCore, 1);
        registration.registerAt(silent, kHere);
        QCOMPARE(registration.unregister(silent).kind, Kind::Silent);
        QVERIFY(registration.holds());
        ScriptedRpcbind answering(Script{});
        QCOMPARE(registration.unregister(answering).kind, Kind::Unregistered);
        QCOMPARE(answering.calls, QStringList{"UNSET 395183 v1"});
    }
};

ORLEND_TEST_APPLESS_MAIN(RpcbindTest)
#include "tst_rpcbind.moc"
