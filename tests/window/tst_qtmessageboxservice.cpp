/*
 * Checks the title, text, icon, buttons, parent and modality of the message boxes that the service
 * really opens. Each test creates an owner widget and calls show(), which queues a reader, opens
 * the box through the service and returns a snapshot taken while it was open. The assertions
 * therefore run on copied values after the box has closed.
 */
#include "QtMessageBoxService.h"
#include "TestSuite.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

// The defaults double as the result when no box was found: NoIcon, AutoText and a null parent
// match none of the values the tests expect.
struct ShownBox
{
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* parent = nullptr;
    bool modal = false;
};

using Kind = void (MessageBoxService::*)(std::string_view, std::string_view);

// Shows a box of a kind through the service and reads it while it is open.
ShownBox show(QWidget& owner, std::string_view text, std::string_view title,
              Kind kind = &MessageBoxService::showCritical)
{
    ShownBox shown;
    // Queued before the service call because that call blocks in the box's own event loop, which
    // is what runs this lambda. Capturing shown by reference works since the function is still
    // waiting there.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        shown = {box->windowTitle(),     box->text(),         box->textFormat(), box->icon(),
                 box->standardButtons(), box->parentWidget(), box->isModal()};
        // Ends the box's event loop; without it the service call would not return and the test
        // would hang.
        box->accept();
    });
    QtMessageBoxService service(&owner);
    (service.*kind)(text, title);
    return shown;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class QtMessageBoxServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void boxWithoutATitleCarriesTheApplicationTitle()
    {
        QWidget owner;
        owner.show();
        const ShownBox box = show(owner, "フレーム エラー", {});
        QCOMPARE(box.title, QStringLiteral("Orlend"));
        QCOMPARE(box.text, QStringLiteral("フレーム エラー"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.parent, &owner);
        QVERIFY(box.modal);
    }

    void eachKindOfBoxHasItsIcon_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QMessageBox::Icon>("icon");
        // The explicit Kind conversion gives the value the column's declared type, which QTest
        // checks when data is streamed in.
        QTest::newRow("critical") << Kind(&MessageBoxService::showCritical)
                                  << QMessageBox::Critical;
        QTest::newRow("warning") << Kind(&MessageBoxService::showWarning) << QMessageBox::Warning;
    }

    void eachKindOfBoxHasItsIcon()
    {
        QFETCH(Kind, kind);
        QFETCH(QMessageBox::Icon, icon);
        QWidget owner;
        owner.show();
        const ShownBox box = show(owner, "text", {}, kind);
        QCOMPARE(box.icon, icon);
        QCOMPARE(box.text, QStringLiteral("text"));
        QCOMPARE(box.format, Qt::PlainText);
    }

    void boxShowsItsOwnTitle()
    {
        QWidget owner;
        owner.show();
        QCOMPARE(show(owner, "text", "DDS周波数設定エラー").title,
                 QStringLiteral("DDS周波数設定エラー"));
    }

    void typedTextIsShownAsItStands()
    {
        QWidget owner;
        owner.show();
        const ShownBox box = show(owner, "「<b>1</b>」は数値ではありません。", {});
        // The format is the deciding check: under AutoText, text() would return the same string
        // while the box drew the 1 in bold.
        QCOMPARE(box.format, Qt::PlainText);
        QCOMPARE(box.text, QStringLiteral("「<b>1</b>」は数値ではありません。"));
    }
};

ORLEND_TEST_MAIN(QtMessageBoxServiceTest)
#include "tst_qtmessageboxservice.moc"
