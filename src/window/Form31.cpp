/*
 * Builds the fixed-size DDS control window, makes the helper objects that do its work and joins
 * them by signals. A changed field, a recalled memory or Return ends in tuneIfLive(), which sends
 * only while live tuning is on; the Set button hands the fields to the sender whatever that switch
 * says. Sweep frames and remote settings come the other way and end in the status line. The live
 * tuning switch and the language live in the menu's state alone. Controls have to exist before the
 * parts that borrow them, and both before the tab order and the connections.
 */
#include "Form31.h"

#include "DialSender.h"
#include "FormControls.h"
#include "FrequencyEntry.h"
#include "GeneratorDriver.h"
#include "JapaneseFont.h"
#include "KeyboardScrollBar.h"
#include "ReturnPressButton.h"
#include "SetOutcomeText.h"
#include "StatusLine.h"
#include "Twips.h"
#include "WindowDialogs.h"
#include "WindowMemories.h"
#include "WindowMenu.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

namespace {

NumberFormat userNumberFormat()
{
    // A default-constructed QLocale is the application's default locale: the system's, unless
    // QLocale::setDefault chose another.
    const QLocale locale;
    return NumberFormat{locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

} // namespace

// Without a messageBox the reference binds to the window's own service, which is declared before
// it; one passed in has to outlive the window. The event reporter is declared after both because
// it is built from that reference.
Form31::Form31(WindowLine line, MessageBoxService* messageBox, QWidget* parent)
    : QWidget(parent), m_port(line.port), m_setFrequency(line.action), m_line(line.frequencyLine),
      m_sweep(line.sweep), m_messageBox(messageBox ? *messageBox : m_ownMessageBox),
      m_numberFormat(userNumberFormat())
{
    setWindowTitle(tr("DDSコントロールプログラム\u3000Ver3.1"));
    setFont(japaneseGothic(9.75));
    const qreal dpi = logicalDpiX();
    // The form is measured in twips, 1440 to the inch: at 96 dpi 4680 by 4110 twips come to 312 by
    // 274 pixels.
    setFixedSize(twipsToPixels(4680, dpi), twipsToPixels(4110, dpi));

    createControls();
    setTabOrder();
    connectEvents();
    Form_Load();
}

void Form31::createControls()
{
    hsbHz = scrollBar(this, "hsbHz", {720, 2520, 3015, 255}, 999, 100, tr("Hz の値"));
    hsbKHz = scrollBar(this, "hsbKHz", {720, 2160, 3015, 255}, 999, 100, tr("kHz の値"));
    hsbMHz = scrollBar(this, "hsbMHz", {720, 1800, 3015, 255}, 17, 2, tr("MHz の値"));
    txtHz = textBox(this, "txtHz", {2880, 960, 855, 495}, "000", QStringLiteral("888"),
                    tr("設定周波数の Hz"));
    txtKHz = textBox(this, "txtKHz", {1680, 960, 855, 495}, "000", QStringLiteral("888"),
                     tr("設定周波数の kHz"));
    Command1 = new ReturnPressButton(tr("DDS設定の実行"), this);
    place(Command1, "Command1", {2400, 3600, 2175, 375}, 9);
    txtMHz = textBox(this, "txtMHz", {600, 960, 615, 495}, "0", QStringLiteral("88"),
                     tr("設定周波数の MHz"));
    lblHz[1] = label(this, "lblHz(1)", {3840, 2520, 375, 255}, tr("Ｈｚ"));
    lblKHz[1] = label(this, "lblKHz(1)", {3840, 2160, 255, 255}, tr("ｋ"));
    lblMHz[1] = label(this, "lblMHz(1)", {3840, 1800, 255, 255}, tr("Ｍ"));
    lblOut = label(this, "lblOut", {600, 3000, 3495, 375}, QStringLiteral("lblOut"));
    lblTitle2 = label(this, "lblTitle2", {1680, 480, 1215, 255}, tr("設定周波数"));
    lblHz[0] = label(this, "lblHz(0)", {3840, 1320, 375, 255}, tr("Ｈｚ"));
    lblKHz[0] = label(this, "lblKHz(0)", {2640, 1320, 255, 255}, tr("ｋ"));
    lblMHz[0] = label(this, "lblMHz(0)", {1440, 1320, 255, 255}, tr("Ｍ"));
    // The order counts from here on: the memories and the sender are given *m_statusLine, and the
    // memories *m_entry too, so those pointers have to be set first.
    m_statusLine = new StatusLine(*lblOut, m_setFrequency, m_line, m_messageBox,
                                  m_numberFormat.groupSeparator, this);
    m_menu = new WindowMenu(this);
    m_entry = new FrequencyEntry({txtMHz, hsbMHz}, {txtKHz, hsbKHz}, {txtHz, hsbHz}, m_numberFormat,
                                 m_setFrequency, this);
    m_memories = new WindowMemories(*this, *m_entry, *m_statusLine, m_messageBox);
    m_dialogs = new WindowDialogs(*this, m_sweep, m_setFrequency, m_port);
    m_sender = new DialSender(*this, m_setFrequency, m_line, *m_statusLine);
    // The synthesizer's setup is offered only where the line has no generator.
    m_menu->state().setupOffered = !m_line.generator();
    followRange();
}

void Form31::setTabOrder()
{
    QWidget* const order[] = {txtMHz, Command1, txtKHz, txtHz, hsbMHz, hsbKHz, hsbHz};
    // Qt chains the focus pair by pair, each call putting the second widget after the first, so
    // the loop starts at 1 and seven widgets take six calls.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        // Qualified, since the window's own setTabOrder() hides QWidget's static one.
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    txtMHz->setFocus();
}

void Form31::connectEvents()
{
    connect(m_entry, &FrequencyEntry::changedByUser, this, &Form31::tuneIfLive);
    connect(Command1, &QPushButton::clicked, this, &Form31::Command1_Click);
    // The window's menu from the keyboard, wherever the focus is.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // With no focused child the menu opens at the middle of the window instead of the
            // middle of that child.
            QWidget* at = focusWidget() ? focusWidget() : this;
            showContextMenu(at->mapToGlobal(at->rect().center()));
        });
    }
    for (QLineEdit* field : {txtMHz, txtKHz, txtHz}) {
        connect(field, &QLineEdit::inputRejected, this, &Form31::refuseOverlongInput);
        connect(field, &QLineEdit::returnPressed, this, &Form31::tuneIfLive);
    }
    connect(m_menu, &WindowMenu::portChosen, this, &Form31::choosePort);
    connect(m_menu, &WindowMenu::otherPortAsked, m_dialogs, &WindowDialogs::askForOtherPort);
    connect(m_dialogs, &WindowDialogs::portChosen, this, &Form31::choosePort);
    connect(m_menu, &WindowMenu::languageChosen, this, &Form31::languageChosen);
    connect(m_menu, &WindowMenu::liveTuningToggled, this, [this](bool on) {
        // The state changes before the signal goes out, so a listener that asks liveTuning()
        // already gets the new value.
        m_menu->state().liveTuning = on;
        emit liveTuningToggled(on);
    });
    connect(m_menu, &WindowMenu::memoryRecalled, m_memories, &WindowMemories::recall);
    connect(m_menu, &WindowMenu::memoryStoreAsked, m_memories, &WindowMemories::askToStore);
    connect(m_menu, &WindowMenu::memoriesManageAsked, m_memories, &WindowMemories::manage);
    connect(m_memories, &WindowMemories::recalled, this, &Form31::tuneIfLive);
    connect(m_memories, &WindowMemories::changed, this, &Form31::memoriesChanged);
    connect(m_menu, &WindowMenu::sweepAsked, m_dialogs, &WindowDialogs::showSweep);
    connect(m_menu, &WindowMenu::setupAsked, m_dialogs, &WindowDialogs::askForSetup);
    connect(m_dialogs, &WindowDialogs::setupChosen, this, &Form31::setupChosen);
    // The status line follows the sweep, as it follows remote control.
    connect(&m_sweep, &FrequencySweep::frameSent, this,
            [this](std::int32_t frequencyHz) { showTunedFrequency(frequencyHz); });
    connect(&m_port, &LinePort::lineEvent, this,
            [this](std::int16_t event) { m_commEventReporter.report(event); });
    // The pointer is null on a synthesizer's line, which therefore has no identification to wait
    // for.
    if (GeneratorDriver* generator = m_line.generator()) {
        connect(generator, &GeneratorDriver::identified, this, &Form31::showGenerator);
    }
}

void Form31::showGenerator(const IdentifiedGenerator& unit, const std::string& device)
{
    m_statusLine->presentModel(unit, device);
    // The range is read again here because createControls() read it before this identification
    // arrived.
    followRange();
}

void Form31::followRange()
{
    // The synthesizer's bar goes to 17 MHz, a generator's to its model's
    // maximum, as far as the field's two digits go.
    if (m_line.generator()) {
        // Whole megahertz, the fraction dropped: a maximum of 12.5 MHz gives 12, and one of 120
        // MHz gives 120, which the next line cuts to 99. The cut also keeps the value within int
        // for the cast.
        const std::int64_t megahertz =
            m_line.frequencyRange().highestMicrohertz / (kMicrohertzPerHertz * 1'000'000);
        hsbMHz->setMaximum(static_cast<int>(std::min<std::int64_t>(megahertz, 99)));
    }
}

QString Form31::device() const
{
    return QString::fromStdString(m_port.device());
}

std::optional<std::int32_t> Form31::fieldsFrequency() const
{
    return m_entry->frequency();
}

void Form31::refuseOverlongInput()
{
    m_messageBox.showCritical(tr("貼り付けようとした文字が長すぎるため、欄は変更していません。\n"
                                 "1つの欄に入るのは %1 文字までです。")
                                  .arg(QLocale().toString(kFieldCharacters))
                                  .toStdString());
}

void Form31::closeEvent(QCloseEvent* event)
{
    // Every close request is granted without a question, even while a sweep runs.
    event->accept();
    emit closed();
}

void Form31::setPortLister(PortLister lister)
{
    m_menu->setPortLister(std::move(lister));
}

void Form31::setMemoriesSource(MemoriesSource source)
{
    m_memories->setSource(std::move(source));
}

void Form31::setMemories(const FrequencyMemories& memories)
{
    m_memories->set(memories);
}

void Form31::showRemoteFrequency(std::int32_t frequencyHz)
{
    m_entry->show(frequencyHz);
    showTunedFrequency(frequencyHz);
}

void Form31::showTunedFrequency(std::int32_t frequencyHz)
{
    // The frequency on the wire depends on the setup, so it is worked out from the setup in force
    // now and shown beside the dial's.
    const auto wireHz =
        static_cast<std::int32_t>(wireFrequency(frequencyHz, m_setFrequency.setup()));
    m_statusLine->present(FrameSent{frequencyHz, wireHz});
}

void Form31::tuneIfLive()
{
    if (!liveTuning()) {
        return;
    }
    const std::optional<std::int32_t> frequencyHz = fieldsFrequency();
    // Fields that give no usable frequency are passed over in silence, as they may be half typed;
    // Set reports the refusal instead.
    if (!frequencyHz) {
        return;
    }
    // Listeners hear of the frequency before it is handed to the line, and whether or not the line
    // then takes it.
    emit tuned(*frequencyHz);
    m_sender->sendTuned(*frequencyHz);
}

void Form31::setLiveTuning(bool on)
{
    // No signal is emitted, so a caller putting back a remembered choice is not told of it as if
    // the user had made it.
    m_menu->state().liveTuning = on;
}

bool Form31::liveTuning() const
{
    return m_menu->state().liveTuning;
}

void Form31::setLanguage(Language language)
{
    m_menu->state().language = language;
}

void Form31::showNotice(const QString& text)
{
    // This goes straight to QMessageBox, so a messageBox given to the constructor does not see
    // notices, only problems and warnings. The call returns once the user dismisses the box.
    QMessageBox::information(this, windowTitle(), text);
}

void Form31::showProblem(const QString& text)
{
    m_messageBox.showCritical(text.toStdString());
}

void Form31::showWarning(const QString& text)
{
    m_messageBox.showWarning(text.toStdString());
}

void Form31::contextMenuEvent(QContextMenuEvent* event)
{
    showContextMenu(event->globalPos());
}

void Form31::showContextMenu(const QPoint& globalPosition)
{
    // The device and the memories are fetched anew at each opening, for the mouse and the keyboard
    // alike.
    m_menu->exec(globalPosition, device(), m_memories->refreshed());
}

void Form31::choosePort(const QString& device)
{
    // Both the menu's list and the dialog for other ports end here. When the port does not take
    // the device, the button keeps its old text and portChosen() is not emitted, so the caller
    // remembers nothing new.
    if (m_port.use(device.toStdString())) {
        showDeviceOnButton();
        emit portChosen(device);
    }
}

void Form31::showDeviceOnButton()
{
    // The name is read back from the port, so this has to run after use() has succeeded.
    const QString port = tr("ポート: %1").arg(device());
    Command1->setToolTip(port);
    Command1->setAccessibleDescription(tr("設定周波数をDDSへ送ります（%1）").arg(port));
}

void Form31::Form_Load()
{
    // createControls() fills the label with its own name, which would otherwise show until the
    // first status.
    lblOut->setText(QString());
    showDeviceOnButton();
}

void Form31::Command1_Click()
{
    // The fields go as they were entered, with the user's decimal point, so that the Set action
    // can say why it refuses them. Unlike live tuning, this does not emit tuned().
    m_sender->sendFields(m_entry->fields(), m_numberFormat.decimalPoint);
}
