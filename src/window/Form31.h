#pragma once

#include "CommEventReporter.h"
#include "FrequencyMemory.h"
#include "Language.h"
#include "NumberFormat.h"
#include "PortListing.h"
#include "QtMessageBoxService.h"
#include "SynthesizerLine.h"
#include "WindowLine.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class DialSender;
class FrequencyEntry;
class StatusLine;
class WindowDialogs;
class WindowMemories;
class WindowMenu;
class KeyboardScrollBar;

// The DDS control window: three frequency fields, each filled by its scroll
// bar, the Set button and the status line, on the synthesizer's line, which
// it borrows. Its parts (the fields and bars, the status line, the menu, the
// dialogs) each do their own job; the window lays out the form's controls,
// makes its parts and wires their events to the Set action and to each
// other.
class Form31 final : public QWidget
{
    Q_OBJECT

public:
    // line: what the window borrows for its whole life; the line is made,
    // configured and closed by its owner. messageBox replaces the window's
    // own modal boxes (for tests).
    explicit Form31(WindowLine line, MessageBoxService* messageBox = nullptr,
                    QWidget* parent = nullptr);

    using PortLister = std::function<std::vector<PortInfo>()>;
    // Where the port menu finds the machine's ports (none until told).
    void setPortLister(PortLister lister);
    using MemoriesSource = std::function<FrequencyMemories()>;
    // Where the window finds the memories, as they are now, whenever it
    // shows or uses them (another process may change them meanwhile).
    void setMemoriesSource(MemoriesSource source);
    // The memories as they are now, after a change.
    void setMemories(const FrequencyMemories& memories);

    // The device in use.
    QString device() const;
    // What the fields say, where that is a frequency the synthesizer can
    // output.
    std::optional<std::int32_t> fieldsFrequency() const;

    // A frequency set by remote control: the fields, their bars and the
    // status line show it as if it had been typed and Set pressed.
    void showRemoteFrequency(std::int32_t frequencyHz);
    // A frequency of another caller's (a sweep's) is on its way to the
    // synthesizer: the status line says so.
    void showTunedFrequency(std::int32_t frequencyHz);
    // Live tuning: every step, bar move and Return sends at once (told
    // through tuned()); off, only Set sends.
    void setLiveTuning(bool on);
    bool liveTuning() const;
    // The window's menu, for the switches the program adds to it.
    WindowMenu& menu() { return *m_menu; }
    // The language of this run, checked in the menu.
    void setLanguage(Language language);
    // Something the user should know that is no problem, in a box.
    void showNotice(const QString& text);
    // A problem outside a Set (remote control, the settings), in a box in
    // front of the window.
    void showProblem(const QString& text);
    // Likewise for what works, if not as it should (a server clients do
    // not find by themselves).
    void showWarning(const QString& text);

signals:
    // The user picked a port in the menu; the caller remembers it.
    void portChosen(const QString& device);
    // The user picked a language in the menu.
    void languageChosen(Language language);
    // The user changed the synthesizer's setup on the port in use; the
    // window already uses it, the caller remembers it.
    void setupChosen(const SynthesizerSetup& setup);
    // Live tuning: the fields now say dialHz, which goes to the line.
    void tuned(std::int32_t dialHz);
    // The user turned live tuning on or off in the menu; the window already
    // does as chosen, the caller remembers it.
    void liveTuningToggled(bool on);
    // The user stored, renamed, deleted or imported memories: before is what
    // the window showed, after what the user made of it. The caller applies
    // the change to the memories as they are now, and tells the window.
    void memoriesChanged(const FrequencyMemories& before, const FrequencyMemories& after);
    // The window was closed: the run ends, and the line's owner closes it.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createControls();
    void setTabOrder();
    void connectEvents();

    void tuneIfLive();
    void refuseOverlongInput();
    void showContextMenu(const QPoint& globalPosition);
    void choosePort(const QString& device);
    void showDeviceOnButton();
    // A generator's: its model told, the MHz bar to its maximum.
    void showGenerator(const IdentifiedGenerator& unit, const std::string& device);
    void followRange();

    void Form_Load();
    void Command1_Click();

    KeyboardScrollBar* hsbHz = nullptr;
    KeyboardScrollBar* hsbKHz = nullptr;
    KeyboardScrollBar* hsbMHz = nullptr;
    QLineEdit* txtHz = nullptr;
    QLineEdit* txtKHz = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit* txtMHz = nullptr;
    QLabel* lblHz[2] = {};
    QLabel* lblKHz[2] = {};
    QLabel* lblMHz[2] = {};
    QLabel* lblOut = nullptr;
    QLabel* lblTitle2 = nullptr;
    FrequencyEntry* m_entry = nullptr;
    WindowMenu* m_menu = nullptr;
    StatusLine* m_statusLine = nullptr;
    WindowMemories* m_memories = nullptr;
    WindowDialogs* m_dialogs = nullptr;
    DialSender* m_sender = nullptr;

    LinePort& m_port;
    SetFrequencyAction& m_setFrequency;
    FrequencyLine& m_line;
    FrequencySweep& m_sweep;
    QtMessageBoxService m_ownMessageBox{this};
    MessageBoxService& m_messageBox;
    NumberFormat m_numberFormat;
    CommEventReporter m_commEventReporter{m_messageBox};
};
