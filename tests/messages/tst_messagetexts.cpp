// The texts the window and the command line share, in Japanese as written
// and in English through the translation the program ships.
#include "CommEventText.h"
#include "CommEvents.h"
#include "Language.h"
#include "SetOutcomeText.h"
#include "TestSuite.h"
#include "Translations.h"

#include <QFile>
#include <QTest>

// Checks the texts for setting the DDS, for a lost device and for the choice of language, in
// Japanese and in English. The Japanese is what the program says with no translation loaded; the
// English comes from the translations directory named by the build. Tests that compare both ask
// for the Japanese first and switch afterwards, and the cleanup after each row undoes the switch.
// The choice of language is tested apart from this, as a plain function of three inputs that loads
// nothing.
class MessageTextsTest : public QObject
{
    Q_OBJECT

private slots:
    // The language outlives a test, so it is set back here and not at the end of each test, where
    // a failed check would skip it.
    void cleanup() { useLanguage(Language::Japanese, {}); }

    void theStatusLineGroupsTheDigits_data()
    {
        QTest::addColumn<int>("frequencyHz");
        QTest::addColumn<QString>("groupSeparator");
        QTest::addColumn<QString>("japanese");
        QTest::addColumn<QString>("english");
        const auto row = [](const char* name, int frequencyHz, const QString& separator,
                            const QString& japanese, const QString& english) {
            QTest::newRow(name) << frequencyHz << separator << japanese << english;
        };
        row("10 MHz", 10000000, ",", "10,000,000Hzを出力中", "Outputting 10,000,000 Hz");
        // 16,777,215 is 2^24 - 1, the highest frequency the DDS can be set to according to the
        // range text further down.
        row("highest", 16777215, ",", "16,777,215Hzを出力中", "Outputting 16,777,215 Hz");
        // Three digits make one group, so no separator may be put in front of them; 999,999 checks
        // the same for two full groups.
        row("255 has no separator", 255, ",", "255Hzを出力中", "Outputting 255 Hz");
        row("999,999", 999999, ",", "999,999Hzを出力中", "Outputting 999,999 Hz");
        // Zero leaves the number empty while the text around it stays, which is why the English
        // has two blanks in a row.
        row("zero shows no digits", 0, ",", "Hzを出力中", "Outputting  Hz");
        row("German locale", 1234567, ".", "1.234.567Hzを出力中", "Outputting 1.234.567 Hz");
        // This separator is one character but three bytes in UTF-8, so the grouping must insert it
        // whole and must not count it as a single byte.
        row("French narrow space", 1234567, "\u202f", "1\u202f234\u202f567Hzを出力中",
            "Outputting 1\u202f234\u202f567 Hz");
    }

    void theStatusLineGroupsTheDigits()
    {
        QFETCH(int, frequencyHz);
        QFETCH(QString, groupSeparator);
        QFETCH(QString, japanese);
        QFETCH(QString, english);
        // Called once per language; it asks for the text each time, so the second call sees the
        // translation loaded in between.
        const auto status = [&] {
            return QString::fromStdString(
                SetOutcomeText::status(frequencyHz, groupSeparator.toStdString()));
        };
        QCOMPARE(status(), japanese);
        QVERIFY(useLanguage(Language::English, {QStringLiteral(ORLEND_TRANSLATIONS_DIR)}));
        QCOMPARE(status(), english);
    }

    void placeholdersAreFilledOnceWhateverTheValuesHold()
    {
        QVERIFY(useLanguage(Language::English, {QStringLiteral(ORLEND_TRANSLATIONS_DIR)}));
        // A device named like a placeholder stays as it is.
        QCOMPARE(SetOutcomeText::lineNotTakingData("/dev/%2"),
                 std::string("The serial port /dev/%2 is not taking data.\nThe frequency did not "
                             "reach the DDS. Check the cable and the DDS's power."));
        // The sum is 32,851,216, which is 16,074,000 again once cut to 24 bits and would then look
        // settable. The text must show the whole sum, together with the dial's own frequency.
        QCOMPARE(SetOutcomeText::outOfRangeThrough(7074000, 16074000 + 16777216),
                 std::string("The dial 7,074,000 Hz would be 32,851,216 Hz at the DDS and cannot "
                             "be set.\nThe DDS can be set from 0 Hz to 16,777,215 Hz."));
    }

    // A device that stopped answering comes back with the next frequency:
    // the window's box names the button that sets it; the journal of a run
    // without a window, which has no button, the client.
    void aLostDeviceIsToldWhatBringsItBack_data()
    {
        QTest::addColumn<bool>("journal");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        // The Japanese and the English rows share this one text column, so the bytes are read as
        // UTF-8.
        const auto row = [](const char* name, bool journal, bool english, const char* text) {
            QTest::newRow(name) << journal << english << QString::fromUtf8(text);
        };
        row("the window's box", false, false,
            "その他の通信エラー\n\nポートの装置が応答しなくなったため、ポートを閉じました。\n"
            "装置をつなぎ直してから、もう一度「DDS設定の実行」を押してください。");
        row("the window's box in English", false, true,
            "Other communication error\n\nThe port's device stopped responding, so the port was "
            "closed.\nReconnect the device, then press \"Set DDS\" again.");
        row("the journal", true, false,
            "その他の通信エラー\n\nポートの装置が応答しなくなったため、ポートを閉じました。\n"
            "装置をつなぎ直してください。クライアントが次に周波数を設定すると、"
            "ポートをもう一度開いてそれを送ります。");
        row("the journal in English", true, true,
            "Other communication error\n\nThe port's device stopped responding, so the port was "
            "closed.\nReconnect the device: the next frequency a client sets opens the port "
            "again and is sent to it.");
    }

    void aLostDeviceIsToldWhatBringsItBack()
    {
        QFETCH(bool, journal);
        QFETCH(bool, english);
        QFETCH(QString, text);
        // A Japanese row loads nothing and relies on the language the cleanup left.
        if (english) {
            QVERIFY(useLanguage(Language::English, {QStringLiteral(ORLEND_TRANSLATIONS_DIR)}));
        }
        // Both functions get the same event; only the advice in the last sentences differs between
        // window and journal.
        const auto told = journal ? commEventJournalText(CommEvents::deviceLost)
                                  : commEventText(CommEvents::deviceLost);
        QVERIFY(told);
        QCOMPARE(QString::fromStdString(*told), text);
    }

    void aMissingTranslationLeavesTheJapanese()
    {
        // With the translations built in, English could load without the directory, and the
        // refusal checked below would not come about.
        if (QFile::exists(QStringLiteral(":/i18n/orlend_en.qm"))) {
            QSKIP("this build carries its translations inside");
        }
        // The directory does not exist, so the call must report failure and leave language and
        // texts as they were.
        QVERIFY(!useLanguage(Language::English, {QStringLiteral("/nonexistent")}));
        QCOMPARE(SetOutcomeText::title(), std::string("DDS周波数設定エラー"));
        QCOMPARE(currentLanguage(), Language::Japanese); // all of it, not half
        QCOMPARE(SetOutcomeText::groupedHertz(1130000), std::string("1,130,000Hz"));
        // An earlier failure must not stand in the way: the same call with the right directory
        // succeeds.
        QVERIFY(useLanguage(Language::English, {QStringLiteral(ORLEND_TRANSLATIONS_DIR)}));
        QCOMPARE(SetOutcomeText::title(), std::string("DDS frequency setting error"));
        // A frequency in a dialog as on the status line.
        QCOMPARE(SetOutcomeText::groupedHertz(1130000), std::string("1,130,000 Hz"));
    }

    void theLanguageIsChosenAsTheUserExpects_data()
    {
        QTest::addColumn<QString>("commandLine"); // "": not given
        QTest::addColumn<QString>("remembered");  // "": not picked
        QTest::addColumn<QStringList>("desktop");
        QTest::addColumn<bool>("english");
        // The rows go from the weakest source to the strongest: the desktop alone, then the choice
        // in the menu, then the command line.
        const auto row = [](const char* name, const char* commandLine, const char* remembered,
                            const QStringList& desktop, bool english) {
            QTest::newRow(name) << QString::fromLatin1(commandLine)
                                << QString::fromLatin1(remembered) << desktop << english;
        };
        row("an English desktop", "", "", {"en-US", "en"}, true);
        row("a British one", "", "", {"en-GB"}, true);
        row("a Japanese desktop", "", "", {"ja-JP"}, false);
        row("a C locale", "", "", {"C"}, false);
        row("nothing said", "", "", {}, false);
        // The first language of the desktop decides: German is not English, so the result is
        // Japanese although en-US comes second.
        row("a German desktop", "", "", {"de-DE", "en-US"}, false);
        row("picked in the menu over the desktop", "", "ja", {"en-US"}, false);
        row("English picked on a Japanese desktop", "", "en", {"ja-JP"}, true);
        // All three sources speak here: the command line's ja wins over en from the menu and from
        // the desktop.
        row("--language over the menu", "ja", "en", {"en-US"}, false);
        row("--language en", "en", "", {"ja-JP"}, true);
    }

    void theLanguageIsChosenAsTheUserExpects()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, remembered);
        QFETCH(QStringList, desktop);
        QFETCH(bool, english);
        // The two names are turned into languages first, while the desktop's list is passed as it
        // is.
        QCOMPARE(chooseLanguage(languageNamed(commandLine), languageNamed(remembered), desktop),
                 english ? Language::English : Language::Japanese);
    }
};

ORLEND_TEST_GUILESS_MAIN(MessageTextsTest)
#include "tst_messagetexts.moc"
