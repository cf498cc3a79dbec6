// The window on a generator's line: its bars and range box keep to the
// model's range, Set goes to the generator's driver (never a frame), and the
// status line says the model found and what the unit holds; a missing or
// garbled reply is told in a box. In English, on a fake port whose unit
// answers from a script.
#include "FakeSerialPort.h"
#include "Form31.h"
#include "GeneratorLine.h"
#include "RecordingMessageBoxes.h"
#include "TestSuite.h"
#include "Translations.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;

namespace {

// std::get throws if the reader gave back anything but a GeneratorChoice, so a misspelt choice
// stops the test here instead of building a window on it.
GeneratorChoice choice(const QString& text)
{
    return std::get<GeneratorChoice>(readGeneratorChoice(text.toStdString()));
}

// The order of the members matters. The line's initializer reads port, so port comes first. The
// form holds on to the line and the boxes, so it comes last and is destroyed before them.
struct GeneratorWindow
{
    // Owned by the line from the constructor on, through the unique_ptr made there. This raw
    // pointer is kept only to script replies and read the output, so it must not be deleted here.
    FakeSerialPort* port = new FakeSerialPort;
    GeneratorLine line;
    RecordingMessageBoxes boxes;
    std::unique_ptr<Form31> form;

    explicit GeneratorWindow(const QString& chosen, std::vector<std::string> replies = {})
        : line(std::unique_ptr<SerialPort>(port), choice(chosen), {}, 200ms)
    {
        port->setRThreshold(1);
        // The replies are queued in order before the form exists, so the script is complete before
        // the window can send anything.
        for (std::string& reply : replies) {
            port->replies.push_back({std::move(reply), 0});
        }
        form = std::make_unique<Form31>(WindowLine(line), &boxes);
    }

    // Gives null when no child has both this type and this object name. The callers use the result
    // unchecked, so the names must match the form's.
    template <typename Control> Control* find(const char* name) const
    {
        return form->findChild<Control*>(QString::fromUtf8(name));
    }
    QString status() const { return find<QLabel>("lblOut")->text(); }
    // Fills the three fields, then clicks Set. The click is handled before this returns, so a
    // refusal's box can be checked at once, while a unit's reply comes through the event loop and
    // has to be waited for with QTRY.
    void set(const char* megahertz, const char* kilohertz, const char* hertz) const
    {
        find<QLineEdit>("txtMHz")->setText(QString::fromLatin1(megahertz));
        find<QLineEdit>("txtKHz")->setText(QString::fromLatin1(kilohertz));
        find<QLineEdit>("txtHz")->setText(QString::fromLatin1(hertz));
        QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
    }
    // An empty text stands for no box, so that a comparison fails with a message instead of
    // reading the back of an empty list.
    std::string lastBox() const
    {
        return boxes.shown.empty() ? std::string() : boxes.shown.back().text;
    }
};

// A JDS6600 that answers its model and a set of 1 kHz.
const std::vector<std::string> kJds6600At1kHz{":r00=60.\r\n", ":r20=1,0.\r\n", ":ok\r\n",
                                              ":r23=100000,0.\r\n"};

} // namespace

class GeneratorWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Done before any window is built, since the tests compare English texts. If it fails
        // here, Qt Test runs none of the test functions.
        QVERIFY(useLanguage(Language::English, {QStringLiteral(ORLEND_TRANSLATIONS_DIR)}));
        installTranslations(*QCoreApplication::instance());
    }

    void theBarsAndTheRangeBoxKeepToTheModelNamed_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("megahertz"); // the model's maximum
        QTest::addColumn<int>("bar");       // the MHz bar's end
        QTest::newRow("FY6900, 60 MHz") << "feeltech:fy6900" << 60 << 60;
        QTest::newRow("FY6900, 100 MHz: the field's two digits")
            << "feeltech:fy6900-100m" << 100 << 99;
        QTest::newRow("FY6800") << "feeltech:fy6800" << 60 << 60;
        QTest::newRow("JDS6600") << "jds6600:jds6600" << 60 << 60;
        QTest::newRow("Koolertron, 80 MHz") << "jds6600:koolertron80" << 80 << 80;
        QTest::newRow("PSG9080") << "jds6600:psg9080" << 80 << 80;
    }

    // For a 60 MHz model the fields read 60, 000 and 001, that is 60,000,001 Hz, and the box must
    // name 60 MHz. For the 100 MHz model the most the fields hold is 99,999,999 Hz, which is still
    // in range, so no box may come.
    void theBarsAndTheRangeBoxKeepToTheModelNamed()
    {
        QFETCH(QString, chosen);
        QFETCH(int, megahertz);
        QFETCH(int, bar);
        GeneratorWindow window(chosen);
        // Checked before any Set, so the bar's end can come only from the model in the choice, not
        // from a reply.
        QCOMPARE(window.find<QScrollBar>("hsbMHz")->maximum(), bar);
        if (megahertz < 100) {
            // Its maximum and a hertz more, where the fields reach it.
            window.set(QByteArray::number(megahertz).constData(), "000", "001");
            QCOMPARE(window.lastBox(), QStringLiteral("Frequencies above %1 MHz cannot be set!")
                                           .arg(megahertz)
                                           .toStdString());
        } else {
            window.set("99", "999", "999");
            QVERIFY(window.boxes.shown.empty());
        }
        // A refused Set must leave the port untouched. The 100 MHz row is let off because its Set
        // is accepted and may already have written.
        QVERIFY(window.port->output().empty() || megahertz == 100);
    }

    // Only the family is chosen here, so the bar starts at 80 and must fall to 60 once the replies
    // have told the model.
    void aSetIsToldAsTheUnitHoldsItAndTheModelFoundNarrowsTheBars()
    {
        GeneratorWindow window(QStringLiteral("jds6600"), kJds6600At1kHz);
        QCOMPARE(window.find<QScrollBar>("hsbMHz")->maximum(), 80); // the family's widest
        window.set("0", "001", "000");
        QTRY_COMPARE(window.status(), QStringLiteral("Outputting 1,000.00 Hz"));
        // The two model questions come before the write, and 1,000.00 Hz goes out in hundredths of
        // a hertz as 100000. Only the start is compared because the read-back follows.
        QVERIFY(window.port->output().starts_with(":r00=0.\r\n:r20=0.\r\n:w23=100000,0.\r\n"));
        QCOMPARE(window.find<QScrollBar>("hsbMHz")->maximum(), 60);
        QVERIFY(window.boxes.shown.empty());

        // 61 MHz was inside the first range of 80, so this box shows that the narrowed range also
        // governs Set, not just the bar.
        window.set("61", "000", "000");
        QCOMPARE(window.lastBox(), "Frequencies above 60 MHz cannot be set!");
    }

    void theSynthesizersSetupIsNotOfferedOnAGenerator()
    {
        GeneratorWindow window(QStringLiteral("feeltech"));
        // Starts as true so that the last check fails if the timer's function never runs or gives
        // up early at one of its own checks.
        bool offered = true;
        // Armed before the event is sent, because sendEvent does not return while the menu is up;
        // the timer fires inside the menu's own event loop.
        QTimer::singleShot(0, window.form.get(), [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            auto* setup = menu->findChild<QAction*>(QStringLiteral("synthesizerSetup"));
            QVERIFY(setup);
            offered = setup->isEnabled();
            // Closing the menu ends its loop and lets sendEvent return to the test.
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                window.form->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(window.form.get(), &event);
        QVERIFY(!offered);
    }

    void theModelFoundIsOnTheStatusLine()
    {
        // Asked for its model only: the set that follows gets no answer.
        GeneratorWindow window(QStringLiteral("jds6600"), {":r00=60.\r\n", ":r20=1,0.\r\n"});
        window.set("0", "001", "000");
        QTRY_VERIFY(window.status().startsWith(QStringLiteral("The generator on ")));
        QVERIFY(window.status().contains(QStringLiteral("JDS6600, up to 60 MHz")));
    }

    void aMissingOrGarbledReplyIsToldInABox_data()
    {
        // To the set, its read-back answered after it; empty: neither.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("told");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("did not answer in time");
        QTest::newRow("garbled") << QByteArray("\x80\x81\r\n") << QStringLiteral("cannot be read");
    }

    void aMissingOrGarbledReplyIsToldInABox()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, told);
        std::vector<std::string> replies{":r00=60.\r\n", ":r20=1,0.\r\n"};
        // The garbled bytes take the place of the answer to the set, and a good read-back follows
        // them. With no reply queued, the set itself goes unanswered.
        if (!reply.isEmpty()) {
            replies.push_back(reply.toStdString());
            replies.emplace_back(":r23=100000,0.\r\n");
        }
        GeneratorWindow window(QStringLiteral("jds6600"), replies);
        window.set("0", "001", "000");
        QTRY_VERIFY_WITH_TIMEOUT(!window.boxes.shown.empty(), 3000);
        QVERIFY2(window.lastBox().find(told.toStdString()) != std::string::npos,
                 window.lastBox().c_str());
        // Holds for the garbled row too, where the read-back does carry 1 kHz: a good read-back
        // must not cover up a bad answer to the set.
        QVERIFY(!window.status().startsWith(QStringLiteral("Outputting")));
    }
};

ORLEND_TEST_MAIN(GeneratorWindowTest)
#include "tst_generatorwindow.moc"
