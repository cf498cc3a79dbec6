// The window on a generator's line against the simulator's stand-ins over
// a real pseudo-terminal: each model found, its bar narrowed to it, a Set
// told as the unit holds it and put on the line as the model takes it; a
// late reply waited for, a missing or garbled one told in a box. In English.
#include "Form31.h"
#include "GeneratorLine.h"
#include "GeneratorStandIn.h"
#include "RecordingMessageBoxes.h"
#include "SystemSerialPort.h"
#include "TestSuite.h"
#include "Translations.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// The form's initializer takes the line and the address of the boxes, so both must be declared
// before it; they then also outlive it.
struct WindowOnPty
{
    GeneratorLine line;
    RecordingMessageBoxes boxes;
    Form31 form{WindowLine(line), &boxes};

    WindowOnPty(const QString& device, const QString& chosen)
        : line(std::make_unique<SystemSerialPort>(
                   [path = device.toStdString()](std::int16_t) { return path; }),
               std::get<GeneratorChoice>(readGeneratorChoice(chosen.toStdString())), {}, 300ms)
    {
    }

    template <typename Control> Control* find(const char* name)
    {
        return form.findChild<Control*>(QString::fromUtf8(name));
    }
    QString status() { return find<QLabel>("lblOut")->text(); }
    void set(const QString& megahertz, const QString& kilohertz, const QString& hertz)
    {
        find<QLineEdit>("txtMHz")->setText(megahertz);
        find<QLineEdit>("txtKHz")->setText(kilohertz);
        find<QLineEdit>("txtHz")->setText(hertz);
        QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
    }
};

} // namespace

class GeneratorWindowStandInTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(useLanguage(Language::English, {QStringLiteral(ORLEND_TRANSLATIONS_DIR)}));
        installTranslations(*QCoreApplication::instance());
    }

    void eachModelIsFoundAndSetFromTheWindow_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("bar");        // the MHz bar's end once found
        QTest::addColumn<QString>("status"); // after Set of 1 kHz
        QTest::addColumn<QString>("set");    // the frequency's command
        QTest::newRow("FY6900, 60 MHz") << "feeltech"
                                        << "fy6900" << 60 << "Outputting 1,000.000000 Hz"
                                        << "WMF1000.000000";
        // The bar ends at 99, not 100, because the MHz field holds two digits.
        QTest::newRow("FY6900, 100 MHz") << "feeltech"
                                         << "fy6900-100m" << 99 << "Outputting 1,000.000000 Hz"
                                         << "WMF1000.000000";
        // Here the frequency is written in microhertz, padded to 14 digits: 1,000 Hz is
        // 1,000,000,000. The FY6900 rows write hertz with six decimals instead.
        QTest::newRow("FY6800") << "feeltech"
                                << "fy6800" << 60 << "Outputting 1,000.000000 Hz"
                                << "WMF00001000000000";
        QTest::newRow("JDS6600") << "jds6600"
                                 << "jds6600" << 60 << "Outputting 1,000.00 Hz"
                                 << ":w23=100000,0.";
        QTest::newRow("Koolertron, 80 MHz") << "jds6600"
                                            << "koolertron80" << 80 << "Outputting 1,000.00 Hz"
                                            << ":w13=100000,0.";
        // This model counts in thousandths of a hertz, so 1 kHz is 1000000 and the status has
        // three decimals. The two rows above count in hundredths: 100000 and two decimals.
        QTest::newRow("PSG9080") << "jds6600"
                                 << "psg9080" << 80 << "Outputting 1,000.000 Hz"
                                 << ":w13=1000000,0.";
    }

    void eachModelIsFoundAndSetFromTheWindow()
    {
        QFETCH(QString, family);
        QFETCH(QString, model);
        QFETCH(int, bar);
        QFETCH(QString, status);
        QFETCH(QString, set);
        StandIn standIn({"--generator", family, "--model", model});
        QVERIFY(standIn.onPty());
        WindowOnPty window(standIn.device(), family);
        window.set("0", "001", "000");
        QTRY_COMPARE_WITH_TIMEOUT(window.status(), status, 10'000);
        // Read after the status has changed, since the window learns the model, and with it the
        // bar's end, only from the replies.
        QCOMPARE(window.find<QScrollBar>("hsbMHz")->maximum(), bar);
        QTRY_VERIFY(!standIn.taken().empty() &&
                    standIn.taken().back()[QStringLiteral("kind")] == QStringLiteral("read"));
        const std::vector<QJsonObject>& taken = standIn.taken();
        // With the read-back last, the report before it is the command that set the frequency.
        QCOMPARE(taken[taken.size() - 2][QStringLiteral("command")].toString(), set);
        for (const QJsonObject& report : taken) {
            QVERIFY(report[QStringLiteral("awaited")].toBool());
        }
        QVERIFY(window.boxes.shown.empty());
    }

    void aLateReplyIsWaitedFor()
    {
        StandIn standIn({"--generator", "jds6600", "--reply-delay", "150"});
        WindowOnPty window(standIn.device(), QStringLiteral("jds6600"));
        window.set("0", "001", "000");
        QTRY_COMPARE_WITH_TIMEOUT(window.status(), QStringLiteral("Outputting 1,000.00 Hz"),
                                  10'000);
        QVERIFY(window.boxes.shown.empty());
    }

    void aMissingOrGarbledReplyIsToldInABox_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("told");
        // The JDS6600 is asked two reads, then set and read back: three
        // answered, the read-back's fault.
        QTest::newRow("missing") << "--no-reply-after"
                                 << "did not answer in time";
        QTest::newRow("garbled") << "--garble-after"
                                 << "cannot be read";
    }

    void aMissingOrGarbledReplyIsToldInABox()
    {
        QFETCH(QString, fault);
        QFETCH(QString, told);
        // The 3 lets the two model questions and the set be answered as usual, so the fault falls
        // on the fourth exchange, the read-back.
        StandIn standIn({"--generator", "jds6600", fault, "3"});
        WindowOnPty window(standIn.device(), QStringLiteral("jds6600"));
        window.set("0", "001", "000");
        QTRY_VERIFY_WITH_TIMEOUT(!window.boxes.shown.empty(), 10'000);
        QVERIFY2(window.boxes.shown.back().text.find(told.toStdString()) != std::string::npos,
                 window.boxes.shown.back().text.c_str());
        // The set itself was answered here, but without a readable read-back the window does not
        // know what the unit holds, so it must not say that it is outputting.
        QVERIFY(!window.status().startsWith(QStringLiteral("Outputting")));
    }
};

ORLEND_TEST_MAIN(GeneratorWindowStandInTest)
#include "tst_generatorwindowstandin.moc"
