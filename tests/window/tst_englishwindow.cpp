// The window in English: every caption and the status line fit their
// controls as the Japanese ones do, at the density the test runs at.
#include "FormWindow.h"
#include "JapaneseFont.h"
#include "TestSuite.h"
#include "Translations.h"

#include <QApplication>

class EnglishWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useJapaneseGothic();
        QVERIFY(useLanguage(Language::English, {QStringLiteral(ORLEND_TRANSLATIONS_DIR)}));
        installTranslations(*QCoreApplication::instance());
    }

    void everyTextFitsItsControl()
    {
        Window window;
        window.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
        QCOMPARE(window.find<QPushButton>("Command1")->text(), QStringLiteral("Set DDS"));
        // The longest status line there is.
        window.field("txtMHz")->setText(QStringLiteral("16"));
        window.field("txtKHz")->setText(QStringLiteral("777"));
        window.field("txtHz")->setText(QStringLiteral("215"));
        QTest::mouseClick(window.find<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(window.find<QLabel>("lblOut")->text(), QStringLiteral("Outputting 16,777,215 Hz"));

        // By width: a line's height is the font's, the same in either
        // language (and a pixel over some labels' own in the layout as it
        // was drawn, for the Japanese as well).
        const auto fits = [](QWidget* control, const QString& text) {
            const QSize needed = control->sizeHint();
            if (needed.width() > control->width()) {
                qWarning("\"%s\" needs %dx%d in %s of %dx%d", qUtf8Printable(text), needed.width(),
                         needed.height(), qUtf8Printable(control->objectName()), control->width(),
                         control->height());
                return false;
            }
            return true;
        };
        bool allFit = true;
        for (QLabel* label : window.form->findChildren<QLabel*>()) {
            allFit = fits(label, label->text()) && allFit;
        }
        for (QPushButton* button : window.form->findChildren<QPushButton*>()) {
            allFit = fits(button, button->text()) && allFit;
        }
        QVERIFY(allFit);
    }

    // The frequency on the wire beside the dial's is the longest status
    // line of all: it shows whole, in a smaller type where it must.
    void theStatusLineWithTheWireFrequencyShowsWhole()
    {
        Window window;
        QLabel* status = window.showTheWireFrequency();
        const QString whole = QStringLiteral("Outputting 7,074,000 Hz (DDS 16,073,679 Hz)");
        QTRY_COMPARE(status->text(), whole);
        QCOMPARE(status->toolTip(), whole);
        QCOMPARE(status->accessibleName(), whole);
        QVERIFY(Window::showsWhole(status));
        QVERIFY(status->font().pointSizeF() >= 7);
        // A short one is in the label's own type again.
        QVERIFY(window.line.action().setSetup(SynthesizerSetup{}));
        window.pressSet();
        QTRY_COMPARE(status->text(), QStringLiteral("Outputting 7,074,000 Hz"));
        QCOMPARE(status->font(), window.find<QLabel>("lblTitle2")->font());
    }

    void aRefusedSetSaysWhyInEnglish()
    {
        Window window;
        window.field("txtMHz")->setText(QStringLiteral("17"));
        QTest::mouseClick(window.find<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(window.boxes.shown.size(), std::size_t(1));
        QCOMPARE(window.boxes.shown[0].title, std::string("DDS frequency setting error"));
        QCOMPARE(window.boxes.shown[0].text,
                 std::string("Frequencies of 16.777216 MHz or more cannot be set!"));
    }
};

ORLEND_TEST_MAIN(EnglishWindowTest)
#include "tst_englishwindow.moc"
