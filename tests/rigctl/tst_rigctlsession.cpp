// The rigctld protocol as clients speak it: every form the man page lists
// that the synthesizer answers, the extended response protocol, and lines
// that are wrong in every way a client or a line can make them.
#include "RigctlSession.h"
#include "RigctlTarget.h"
#include "TestSuite.h"

#include <QTest>

// Feeds command text straight into a RigctlSession, with no socket or event loop, and compares the
// replies it returns with literal text. A recording target stands behind the session, so a test
// can also check which frequencies got through and in what order. Where a test delays the target's
// answers, it calls the stored callbacks itself and then feeds an empty string to collect the
// replies that have become ready. Each run builds a new target and session, so VFO mode, the kept
// mode and half a line never carry over from one table row to the next. The metatype declaration
// lets the tables have std::string columns.
Q_DECLARE_METATYPE(std::string)

namespace {

// Records the sets it is given; answers with a chosen error, at once or
// when the test says so.
struct RecordingTarget final : RigctlTarget
{
    // In the order of the calls, and recorded before the answer is given, so a set that the target
    // answers with an error is listed too.
    std::vector<std::int64_t> sets;
    // Used only while answerLater is false.
    int answer = RigError::kOk;
    bool answerLater = false;
    // One callback for each set, in order of arrival. Calling one does not remove it, so with
    // answerLater on from the start, unanswered[i] belongs to sets[i] throughout the test.
    std::vector<SetAnswer> unanswered;
    // A set does not change this, so f reads 7074000 whatever was sent before it. Expected replies
    // after F 3000 or F 1000000 rely on that.
    std::int64_t current = 7074000;

    // With answerLater off, the callback runs inside this call, so the reply to an F is already
    // there when feed returns.
    void setFrequency(std::int64_t hertz, SetAnswer answerSet) override
    {
        sets.push_back(hertz);
        if (answerLater) {
            unanswered.push_back(std::move(answerSet));
        } else {
            answerSet(answer);
        }
    }
    std::int64_t frequency() const override { return current; }
    // Both ends come back in the dump_state test, printed with six decimals.
    std::pair<std::int64_t, std::int64_t> frequencyRange() const override { return {0, 16777215}; }
    RigMode mode() const override { return kept; }
    void setMode(const RigMode& mode) override { kept = mode; }
    // Left at its defaults it reads back as CW with a passband of 0, which is what the m rows
    // expect.
    RigMode kept;
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once for each row.
class RigctlSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void linesAreAnsweredAsRigctldAnswers_data()
    {
        QTest::addColumn<std::string>("line");
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<qint64>("set"); // -1: no set reached the synthesizer

        // The typed parameters matter: Qt Test checks each streamed value against its column's
        // type, so a bare literal or an int would not match std::string or qint64. They also let a
        // row pass a string with a NUL inside.
        const auto row = [](const char* name, std::string line, std::string reply, qint64 set) {
            QTest::newRow(name) << line << reply << set;
        };
        row("F", "F 7074000", "RPRT 0\n", 7074000);
        row("F with a fraction, as NET rigctl sends it", "F 7074000.000000", "RPRT 0\n", 7074000);
        row("F with an exponent", "F 1e7", "RPRT 0\n", 10000000);
        row("F with an exponent and a fraction", "F 7.074e6", "RPRT 0\n", 7074000);
        row("F half a hertz over rounds to even", "F 7074001.5", "RPRT 0\n", 7074002);
        row("\\set_freq", "\\set_freq 14074000", "RPRT 0\n", 14074000);
        row("F without a value", "F", "RPRT -1\n", -1);
        // A line holds commands one after another: "2" is no command.
        row("F with two values", "F 1 2", "RPRT 0\nRPRT -11\n", 1);
        row("F with a sign", "F +7074000", "RPRT 0\n", 7074000);
        row("F padded with blanks, as gpredict sends it", "F    7074000  ", "RPRT 0\n", 7074000);
        row("F with letters", "F abc", "RPRT -1\n", -1);
        row("F with nan", "F nan", "RPRT -1\n", -1);
        row("F with inf", "F inf", "RPRT -1\n", -1);
        row("f", "f", "7074000\n", -1);
        row("\\get_freq", "\\get_freq", "7074000\n", -1);
        // The word junk gets one refusal, not one for each letter, although letters that are
        // commands may run together, as in fmv below.
        row("f then garbage", "f junk", "7074000\nRPRT -11\n", -1);
        row("m", "m", "CW\n0\n", -1);
        row("v", "v", "VFOA\n", -1);
        row("V VFOA", "V VFOA", "RPRT 0\n", -1);
        // Two different errors: -12 for a VFO name that is known but not available, -1 for a word
        // that is no VFO name.
        row("V VFOB, a VFO the synthesizer lacks", "V VFOB", "RPRT -12\n", -1);
        row("V Sub", "V Sub", "RPRT -12\n", -1);
        row("V nonsense", "V VFOZ", "RPRT -1\n", -1);
        row("s", "s", "0\nVFOA\n", -1);
        row("t", "t", "0\n", -1);
        row("\\get_powerstat", "\\get_powerstat", "1\n", -1);
        row("\\chk_vfo", "\\chk_vfo", "0\n", -1);
        row("M", "M PKTUSB -1", "RPRT 0\n", -1);
        row("M with an unknown mode", "M USBX 2400", "RPRT -1\n", -1);
        row("M without a passband", "M USB", "RPRT -1\n", -1);
        // Unlike f, m and v, this getter ends with a report line even in its plain form.
        row("\\get_lock_mode, as rigctld answers it", "\\get_lock_mode", "0\nRPRT 0\n", -1);
        row("extended \\get_lock_mode", "+\\get_lock_mode", "get_lock_mode:\nLocked: 0\nRPRT 0\n",
            -1);
        row("\\set_lock_mode", "\\set_lock_mode 1", "RPRT 0\n", -1);
        row("S, split off", "S 0 VFOA", "RPRT 0\n", -1);
        row("S, split on", "S 1 VFOB", "RPRT -11\n", -1);
        row("T, not implemented", "T 1", "RPRT -11\n", -1);
        row("an unknown letter", "X", "RPRT -11\n", -1);
        row("an unknown long name", "\\bogus", "RPRT -11\n", -1);
        row("a lone backslash", "\\", "RPRT -11\n", -1);
        row("an empty line", "", "", -1);
        row("blanks", "  \t ", "", -1);
        row("a comment", "# tuned by hand", "", -1);
        row("a comment after a command", "f # the frequency", "7074000\n", -1);
        // Each command on the line has its own prefix, and so its own header and its own report.
        row("CQRLOG's poll", "+f +m +v",
            "get_freq:\nFrequency: 7074000\nRPRT 0\nget_mode:\nMode: CW\nPassband: 0\nRPRT 0\n"
            "get_vfo:\nVFO: VFOA\nRPRT 0\n",
            -1);
        row("short commands run together", "fmv", "7074000\nCW\n0\nVFOA\n", -1);
        row("a set glued to its value", "F7074000", "RPRT 0\n", 7074000);
        row("a carriage return before the newline", "f\r", "7074000\n", -1);
        // The length is given because a string built from the literal alone would end at the NUL.
        // The four bytes together get a single refusal.
        row("binary", std::string("\x01\xff\x00\x7f", 4), "RPRT -11\n", -1);
        row("a NUL ends a command as a blank does", std::string("f\x00", 2), "7074000\n", -1);
        row("q", "q", "RPRT 0\n", -1);
        row("extended f", "+f", "get_freq:\nFrequency: 7074000\nRPRT 0\n", -1);
        row("extended F", "+F 100", "set_freq: 100\nRPRT 0\n", 100);
        row("extended long name", "+\\get_freq", "get_freq:\nFrequency: 7074000\nRPRT 0\n", -1);
        // The prefix character becomes the separator between the fields, so the reply is one line;
        // only its end is still a newline. With + the separator is the newline itself.
        row("extended m with ;", ";m", "get_mode:;Mode: CW;Passband: 0;RPRT 0\n", -1);
        row("extended m with |", "|m", "get_mode:|Mode: CW|Passband: 0|RPRT 0\n", -1);
        row("extended s with ,", ",s", "get_split_vfo:,Split: 0,TX VFO: VFOA,RPRT 0\n", -1);
        // The header repeats the command and its argument even when the command then fails.
        row("extended failure", "+F abc", "set_freq: abc\nRPRT -1\n", -1);
        row("extended not implemented", "+T 1", "set_ptt: 1\nRPRT -11\n", -1);
        // An exception to the extended form: no header with the command's name and no RPRT line.
        // With | as prefix the reply still ends in a newline.
        row("extended chk_vfo, as rigctld answers it", "+\\chk_vfo", "ChkVFO: 0\n", -1);
        row("extended chk_vfo with |, one line", "|\\chk_vfo", "ChkVFO: 0\n", -1);
    }

    void linesAreAnsweredAsRigctldAnswers()
    {
        QFETCH(std::string, line);
        QFETCH(std::string, reply);
        QFETCH(qint64, set);

        RecordingTarget target;
        RigctlSession session(target);
        // The rows leave out the newline, so the carriage return row arrives as "f\r\n".
        QCOMPARE(session.feed(line + "\n").replies, reply);
        // A negative value demands an empty list, so a refused line that still reached the target
        // would fail here.
        QCOMPARE(target.sets,
                 set < 0 ? std::vector<std::int64_t>{} : std::vector<std::int64_t>{set});
    }

    void theSynthesizersAnswerIsPassedOn()
    {
        RecordingTarget target;
        RigctlSession session(target);
        // One session serves all the errors in turn, so a failed set must leave it able to take
        // the next one.
        for (const int error : {RigError::kInvalidArgument, RigError::kIo, RigError::kBusBusy}) {
            target.answer = error;
            QCOMPARE(session.feed("F 7074000\n").replies, "RPRT " + std::to_string(error) + "\n");
        }
    }

    void linesAfterASetWaitForItsAnswerAndRepliesKeepTheirOrder()
    {
        RecordingTarget target;
        target.answerLater = true;
        int ready = 0;
        RigctlSession session(target, [&ready] { ++ready; });
        // Even the header of the extended set is held back until the answer is known.
        QCOMPARE(session.feed("+F 7074000\nf\n").replies, std::string());
        QVERIFY(session.waitingForLine());
        // v has nothing to do with the pending set, yet it waits, since its reply would otherwise
        // overtake the two before it.
        QCOMPARE(session.feed("v\n").replies, std::string());
        QCOMPARE(target.sets, std::vector<std::int64_t>{7074000});

        // The answer only signals through the ready callback, once, that there is something to
        // fetch. The replies themselves come from the next feed, which may be empty.
        target.unanswered.front()(RigError::kTimeout);
        QCOMPARE(ready, 1);
        QVERIFY(!session.waitingForLine());
        QCOMPARE(session.feed("").replies,
                 std::string("set_freq: 7074000\nRPRT -5\n7074000\nVFOA\n"));
    }

    void setsAfterAWaitingSetGoOnAtOnceAndAreAnsweredInOrder()
    {
        RecordingTarget target;
        target.answerLater = true;
        RigctlSession session(target);
        // The sets go on to the line at once; the f waits for their answers.
        QCOMPARE(session.feed("F 1000\nF 2000\n+\\set_freq 3000\nf\nF 4000\n").replies,
                 std::string());
        // The f stops the run of sets: F 4000 stands behind it and has not been passed on, while
        // the extended set before it has.
        QCOMPARE(target.sets, (std::vector<std::int64_t>{1000, 2000, 3000}));
        // Input is unwanted while the f and what follows it are still held back.
        QVERIFY(!session.wantsInput());

        // Index 1 is F 2000. Its answer is kept, because F 1000 has none yet, and nothing comes
        // out.
        target.unanswered[1](RigError::kOk); // answered before the one ahead of it
        QCOMPARE(session.feed("").replies, std::string());
        // This releases two replies at once, its own and the one kept for F 2000. The third set
        // still blocks the f.
        target.unanswered[0](RigError::kOk);
        QCOMPARE(session.feed("").replies, std::string("RPRT 0\nRPRT 0\n"));
        QVERIFY(!session.wantsInput());

        target.unanswered[2](RigError::kTimeout);
        QCOMPARE(session.feed("").replies, std::string("set_freq: 3000\nRPRT -5\n7074000\n"));
        // With the last of the three answered, the f is carried out and F 4000 goes on. The
        // session wants input again although F 4000 has no answer yet: a pending set alone does
        // not hold up reading.
        QCOMPARE(target.sets, (std::vector<std::int64_t>{1000, 2000, 3000, 4000}));
        QVERIFY(session.wantsInput());
    }

    // As rigctld answers: in the order of the commands, a set refused at
    // once behind the sets before it that still wait for the line.
    void aSetRefusedAtOnceIsAnsweredInItsTurn_data()
    {
        QTest::addColumn<std::string>("refused");
        QTest::newRow("not a number") << std::string("F abc");
        QTest::newRow("not a finite number") << std::string("F nan");
        QTest::newRow("trailing letters") << std::string("F 12abc");
        QTest::newRow("no value") << std::string("F");
        QTest::newRow("long name") << std::string("\\set_freq abc");
    }

    void aSetRefusedAtOnceIsAnsweredInItsTurn()
    {
        QFETCH(std::string, refused);
        RecordingTarget target;
        target.answerLater = true;
        RigctlSession session(target);
        // Good, bad, good, bad. A refused set does not hold back the sets behind it, so both good
        // ones are at the target before the first answer, while the refusals stay queued in their
        // places.
        QCOMPARE(session.feed("F 1000000\n" + refused + "\nF 2000000\nF xyz\n").replies,
                 std::string());
        QCOMPARE(target.sets, (std::vector<std::int64_t>{1000000, 2000000}));
        // Releases the first set and the refusal right behind it, then stops at F 2000000, which
        // is still unanswered.
        target.unanswered[0](RigError::kOk);
        QCOMPARE(session.feed("").replies, std::string("RPRT 0\nRPRT -1\n"));
        target.unanswered[1](RigError::kOk);
        QCOMPARE(session.feed("").replies, std::string("RPRT 0\nRPRT -1\n"));
    }

    void anAnswerAfterTheSessionEndedIsDropped()
    {
        RecordingTarget target;
        target.answerLater = true;
        {
            // The inner scope ends the session while the target still holds its callback. The
            // ready function must not run after that, so it fails the test if called.
            RigctlSession session(target, [] { QFAIL("no session to be ready"); });
            session.feed("F 1\n");
        }
        target.unanswered.front()(RigError::kOk);
    }

    void theModeIsKeptAndAPassbandOfZeroOrMinusOneKeepsTheWidth()
    {
        RecordingTarget target;
        RigctlSession session(target);
        // The three feeds build on one another: 2400 is set here, then has to survive a passband
        // of -1 and one of 0 while the mode itself changes each time.
        QCOMPARE(session.feed("M USB 2400\nm\n").replies, std::string("RPRT 0\nUSB\n2400\n"));
        QCOMPARE(session.feed("M PKTUSB -1\nm\n").replies, std::string("RPRT 0\nPKTUSB\n2400\n"));
        QCOMPARE(session.feed("M CW 0\n+m\n").replies,
                 std::string("RPRT 0\nget_mode:\nMode: CW\nPassband: 2400\nRPRT 0\n"));
        QCOMPARE(target.sets, std::vector<std::int64_t>{}); // the output does not change
    }

    void inVfoModeEveryCommandNamesItsVfo_data()
    {
        QTest::addColumn<std::string>("line");
        QTest::addColumn<std::string>("reply");

        const auto row = [](const char* name, std::string line, std::string reply) {
            QTest::newRow(name) << line << reply;
        };
        row("chk_vfo", "\\chk_vfo", "1\n");
        row("extended chk_vfo", "+\\chk_vfo", "ChkVFO: 1\n");
        row("F VFOA, as gpredict sends it", "F VFOA 145800000", "RPRT 0\n");
        row("f VFOA", "f VFOA", "7074000\n");
        row("f currVFO", "f currVFO", "7074000\n");
        row("f Main", "f Main", "7074000\n");
        // A VFO that is named but lacking gives -12; leaving the name out, as two rows below,
        // gives -1.
        row("f VFOB", "f VFOB", "RPRT -12\n");
        row("f Sub", "f Sub", "RPRT -12\n");
        row("f without its VFO", "f", "RPRT -1\n");
        // The header repeats the VFO as part of the command's arguments.
        row("extended f", "+f VFOA", "get_freq: VFOA\nFrequency: 7074000\nRPRT 0\n");
        row("M", "M VFOA USB 0", "RPRT 0\n");
        row("m", "m VFOA", "CW\n0\n");
        row("s", "s VFOA", "0\nVFOA\n");
        row("t", "t VFOA", "0\n");
        row("v takes none", "v", "VFOA\n");
        row("get_powerstat takes none", "\\get_powerstat", "1\n");
    }

    void inVfoModeEveryCommandNamesItsVfo()
    {
        QFETCH(std::string, line);
        QFETCH(std::string, reply);
        RecordingTarget target;
        RigctlSession session(target);
        // VFO mode belongs to the session and starts off, so each row has to switch it on before
        // its own line.
        QCOMPARE(session.feed("\\set_vfo_opt 1\n").replies, std::string("RPRT 0\n"));
        QVERIFY(session.vfoMode());
        QCOMPARE(session.feed(line + "\n").replies, reply);
    }

    void aVfoNamedOutsideVfoModeIsTakenAsOne_data()
    {
        QTest::addColumn<std::string>("line");
        QTest::addColumn<std::string>("reply");
        // As rigctld -o sends them when it stands in front of orlend.
        QTest::newRow("F VFOA") << std::string("F VFOA 7074000.000000") << std::string("RPRT 0\n");
        // The name must be taken as an argument of f. Read as a further command, it would add a
        // second reply, as the junk in "f junk" does.
        QTest::newRow("f VFOA") << std::string("f VFOA") << std::string("7074000\n");
        QTest::newRow("m VFOA") << std::string("m VFOA") << std::string("CW\n0\n");
        QTest::newRow("f VFOB") << std::string("f VFOB") << std::string("RPRT -12\n");
    }

    void aVfoNamedOutsideVfoModeIsTakenAsOne()
    {
        QFETCH(std::string, line);
        QFETCH(std::string, reply);
        RecordingTarget target;
        RigctlSession session(target);
        QCOMPARE(session.feed(line + "\n").replies, reply);
        // Naming a VFO does not switch VFO mode on.
        QVERIFY(!session.vfoMode());
    }

    void vfoModeGoesOffAgain()
    {
        RecordingTarget target;
        RigctlSession session(target);
        // Once the mode is off, f works without a VFO again and chk_vfo reports 0.
        QCOMPARE(session.feed("\\set_vfo_opt 1\n\\set_vfo_opt 0\nf\n\\chk_vfo\n").replies,
                 std::string("RPRT 0\nRPRT 0\n7074000\n0\n"));
        // Only the refusal and the unchanged mode are checked: a 2 must not count as on.
        QCOMPARE(session.feed("\\set_vfo_opt 2\n").replies, std::string("RPRT -1\n"));
        QVERIFY(!session.vfoMode());
    }

    void dumpCapsDescribesTheSynthesizerAndEndsWithItsReport()
    {
        RecordingTarget target;
        RigctlSession session(target);
        const std::string reply = session.feed("+\\dump_caps\n").replies;
        // Only landmarks of the long text are compared, so other lines can change without breaking
        // this test.
        QVERIFY(reply.starts_with("dump_caps:\nCaps dump for model: 2\n"));
        QVERIFY(reply.find("Can set Frequency:\tY\n") != std::string::npos);
        QVERIFY(reply.find("Can set PTT:\tN\n") != std::string::npos);
        QVERIFY(reply.ends_with("\nRPRT 0\n"));
    }

    void dumpStateTellsTheRangeAndEndsWithDone()
    {
        RecordingTarget target;
        RigctlSession session(target);
        const std::string reply = session.feed("\\dump_state\n").replies;
        // The plain form has neither header nor RPRT line; done marks its end instead.
        QVERIFY(reply.starts_with("1\n"));
        QVERIFY(reply.find("\n0.000000 16777215.000000 ") != std::string::npos);
        // The newlines around each key make it match a whole line, not the tail of a longer key or
        // the start of a longer value.
        for (const char* key : {"\nhas_set_vfo=0\n", "\ntargetable_vfo=0x0\n", "\nptt_type=0x0\n",
                                "\nhas_get_level=0\n", "\nhas_set_level=0\n"}) {
            QVERIFY2(reply.find(key) != std::string::npos, key);
        }
        QVERIFY(reply.ends_with("\ndone\n"));
    }

    void bytesSplitAnywhereMakeTheSameLines()
    {
        RecordingTarget target;
        RigctlSession session(target);
        std::string replies;
        // Most of these feeds return nothing; a reply comes with the byte that completes a line.
        for (const char byte : std::string("F 7074000\nf\n\\chk_vfo\n")) {
            replies += session.feed(std::string(1, byte)).replies;
        }
        QCOMPARE(replies, std::string("RPRT 0\n7074000\n0\n"));
        QCOMPARE(session.feed("F 1").replies, std::string()); // waits for its end
    }

    void quitEndsTheConversationAndIgnoresWhatFollows()
    {
        RecordingTarget target;
        RigctlSession session(target);
        const RigctlSession::Output output = session.feed("f\nq\nF 1\n");
        QVERIFY(output.close);
        // q is itself answered with RPRT 0, and the replies before it come in the same output as
        // the close flag, so they have to be sent before closing.
        QCOMPARE(output.replies, std::string("7074000\nRPRT 0\n"));
        QVERIFY(target.sets.empty());
    }

    void anOverlongLineIsRefusedOnceAndDropped()
    {
        RecordingTarget target;
        RigctlSession session(target);
        // With "F " in front, this is two characters over the limit.
        const std::string huge = "F " + std::string(RigctlSession::kLongestTextLine, '1');
        // The line arrives in two pieces to show that it is refused once, not once for each piece,
        // and that reading resumes after its newline. The split needs a line of at least 700
        // characters, or the second substr would throw.
        std::string replies = session.feed(huge.substr(0, 700)).replies;
        replies += session.feed(huge.substr(700) + "\nf\n").replies;
        QCOMPARE(replies, std::string("RPRT -8\n7074000\n"));
        QVERIFY(target.sets.empty());

        // The longest line that is allowed still counts.
        const std::string longest =
            "F " + std::string(RigctlSession::kLongestTextLine - 3, '0') + "5";
        // The length is 2 + (kLongestTextLine - 3) + 1, exactly the limit, so the newline is not
        // counted. The leading zeros leave a value of 5.
        QCOMPARE(session.feed(longest + "\n").replies, std::string("RPRT 0\n"));
        QCOMPARE(target.sets, std::vector<std::int64_t>{5});
    }
};

ORLEND_TEST_GUILESS_MAIN(RigctlSessionTest)
#include "tst_rigctlsession.moc"
