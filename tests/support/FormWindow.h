#pragma once

#include "FakeSerialPort.h"
#include "Form31.h"
#include "RecordingMessageBoxes.h"
#include "SynthesizerLine.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The window on a line with a fake port, and recorded message boxes.
struct Window
{
    FakeSerialPort* port = new FakeSerialPort;
    SynthesizerLine line{std::unique_ptr<SerialPort>(port)};
    std::shared_ptr<const std::vector<std::string>> portCalls = port->log;
    RecordingMessageBoxes boxes;
    std::unique_ptr<Form31> form = std::make_unique<Form31>(line, &boxes);

    template <typename Control> Control* find(const char* name) const
    {
        auto* control = form->findChild<Control*>(QString::fromUtf8(name));
        if (!control) {
            // Ends the program at once, so callers never get a null control.
            qFatal("no control %s", name);
        }
        return control;
    }
    QLineEdit* field(const char* name) const { return find<QLineEdit>(name); }
    QScrollBar* bar(const char* name) const { return find<QScrollBar>(name); }
    QString status() const { return find<QLabel>("lblOut")->text(); }
    QStringList fieldTexts() const
    {
        return {field("txtMHz")->text(), field("txtKHz")->text(), field("txtHz")->text()};
    }

    void type(const char* fieldName, const QString& text) const
    {
        QLineEdit* edit = field(fieldName);
        // With everything selected, the first key replaces the old text.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void pressSet() const { QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton); }

    // The longest status line there is, the wire frequency beside the
    // dial's: 7,074,000 Hz through +20 ppm and a 9 MHz offset, on the
    // window as a person sees it. The status label.
    QLabel* showTheWireFrequency()
    {
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()) ||
            !line.action().setSetup(SynthesizerSetup{20'000, 9'000'000, 1})) {
            qFatal("no window to set in");
        }
        field("txtMHz")->setText(QStringLiteral("7"));
        field("txtKHz")->setText(QStringLiteral("074"));
        pressSet();
        return find<QLabel>("lblOut");
    }
    // Whether a label shows its whole text in its own size.
    static bool showsWhole(const QLabel* label)
    {
        return label->sizeHint().width() <= label->width();
    }

    // The thumb dragged to value, as the mouse does it: positions while the
    // button is held, the value only when it is released.
    void drag(const char* barName, int value) const
    {
        QScrollBar* scrollBar = bar(barName);
        // Must come first: QScrollBar emits sliderMoved only while the slider is down.
        scrollBar->setSliderDown(true);
        scrollBar->setSliderPosition(value);
    }
    void release(const char* barName) const { bar(barName)->setSliderDown(false); }

    // Runs look on the window's menu while it is open, as a right click
    // opens it, and closes it after.
    void withMenu(const std::function<void(QMenu&)>& look) const
    {
        QTimer::singleShot(0, [&look] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            look(*menu);
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                form->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(form.get(), &event);
    }
};
