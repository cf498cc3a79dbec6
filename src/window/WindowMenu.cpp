/*
 * Builds the window's context menu afresh at each opening and turns what the user picks into
 * signals. Nothing chosen changes the menu's own records: the receiver updates them through
 * state() and setSwitch(), and the next exec() shows the result. The switches are the one part
 * added from outside, and are known by their number.
 */
#include "WindowMenu.h"

#include "SetOutcomeText.h"

#include <QActionGroup>
#include <QMenu>

// The window is both this object's parent and the parent of each menu built.
WindowMenu::WindowMenu(QWidget* window) : QObject(window), m_window(window) {}

void WindowMenu::exec(const QPoint& globalPosition, const QString& device,
                      const FrequencyMemories& memories)
{
    const State& state = m_state;
    // On the stack: the menu, its submenus and their actions are gone when exec() returns, so
    // nothing may keep a pointer to them.
    QMenu menu(m_window);
    addPorts(menu, device);
    addSwitches(menu);
    QAction* live = menu.addAction(tr("操作したらすぐ送る（ライブ同調）(&L)"));
    live->setObjectName(QStringLiteral("liveTuning"));
    live->setCheckable(true);
    live->setChecked(state.liveTuning);
    // Connected after setChecked(), so that showing the current state is not reported as a toggle
    // by the user.
    connect(live, &QAction::toggled, this, &WindowMenu::liveTuningToggled);
    addMemories(menu, memories);
    QAction* sweep = menu.addAction(tr("掃引(&W)…"));
    sweep->setObjectName(QStringLiteral("sweep"));
    connect(sweep, &QAction::triggered, this, &WindowMenu::sweepAsked);
    QAction* setup = menu.addAction(tr("DDSの補正・オフセット・逓倍(&D)…"));
    setup->setObjectName(QStringLiteral("synthesizerSetup"));
    setup->setEnabled(state.setupOffered);
    connect(setup, &QAction::triggered, this, &WindowMenu::setupAsked);
    addLanguages(menu, state.language);
    menu.exec(globalPosition);
}

int WindowMenu::addSwitch(const SwitchEntry& entry)
{
    m_switches.push_back({entry, false, {}});
    // The number is the index in m_switches. Entries are only ever appended, so a number stays
    // valid: the first switch is 0, the second 1.
    return static_cast<int>(m_switches.size()) - 1;
}

void WindowMenu::setSwitch(int entry, bool on, const QString& whereOn)
{
    // at() throws for a number addSwitch() never gave, negative ones included, as the cast makes
    // them huge.
    Switch& shown = m_switches.at(static_cast<std::size_t>(entry));
    shown.on = on;
    shown.whereOn = whereOn;
}

void WindowMenu::addSwitches(QMenu& menu)
{
    for (std::size_t i = 0; i < m_switches.size(); ++i) {
        const Switch& shown = m_switches[i];
        QString text = shown.on ? shown.entry.whileOn : shown.entry.whileOff;
        // arg() logs a warning when there is no place to fill, so a text without %1 is left as it
        // is.
        if (shown.on && text.contains(QLatin1String("%1"))) {
            text = text.arg(shown.whereOn);
        }
        QAction* action = menu.addAction(text);
        action->setObjectName(shown.entry.objectName);
        action->setCheckable(true);
        action->setChecked(shown.on);
        // The index is captured by value, since the slot runs long after the loop has moved on.
        connect(action, &QAction::toggled, this,
                [this, entry = static_cast<int>(i)](bool on) { emit switchToggled(entry, on); });
    }
}

void WindowMenu::addPorts(QMenu& menu, const QString& current)
{
    QMenu* ports = menu.addMenu(tr("シリアルポート(&S)"));
    ports->setObjectName(QStringLiteral("portMenu"));
    auto* group = new QActionGroup(ports);
    bool currentListed = false;
    for (const PortInfo& port : m_portLister()) {
        const QString name = QString::fromStdString(port.preferredName());
        // arg() applies only to the bracketed part, so a percent sign in the port's name is left
        // alone.
        const QString described =
            port.description.empty()
                ? name
                : name + QStringLiteral("  (%1)").arg(QString::fromStdString(port.description));
        QAction* action = ports->addAction(described);
        action->setCheckable(true);
        action->setActionGroup(group);
        // A port goes by two names, and the current one may be either. The signal below carries
        // the preferred name in both cases.
        const bool inUse = name == current || QString::fromStdString(port.device) == current;
        action->setChecked(inUse);
        currentListed = currentListed || inUse;
        // Triggered, not toggled: in an exclusive group toggled would also fire for the entry
        // losing its check.
        connect(action, &QAction::triggered, this, [this, name] { emit portChosen(name); });
    }
    if (!currentListed) {
        // The device in use is always there to see, listed or not.
        QAction* action = ports->addAction(current);
        // Shown only for information: it has no slot, so choosing it does nothing.
        action->setCheckable(true);
        action->setChecked(true);
        action->setActionGroup(group);
    }
    ports->addSeparator();
    connect(ports->addAction(tr("その他(&O)…")), &QAction::triggered, this,
            &WindowMenu::otherPortAsked);
}

void WindowMenu::addLanguages(QMenu& menu, Language current)
{
    // In both languages, never translated: a user who reads only one of
    // them finds it.
    QMenu* languages = menu.addMenu(QStringLiteral("表示言語 / Language(&G)"));
    languages->setObjectName(QStringLiteral("languageMenu"));
    auto* group = new QActionGroup(languages);
    const std::pair<const char*, Language> choices[] = {
        {"日本語(&J)", Language::Japanese},
        {"English(&E)", Language::English},
    };
    for (const auto& [name, language] : choices) {
        QAction* choice = languages->addAction(QString::fromUtf8(name));
        choice->setCheckable(true);
        choice->setChecked(language == current);
        choice->setActionGroup(group);
        // The capture makes a variable of its own, because a structured binding cannot be captured
        // by name before C++20.
        connect(choice, &QAction::triggered, this,
                [this, language = language] { emit languageChosen(language); });
    }
}

void WindowMenu::addMemories(QMenu& menu, const FrequencyMemories& memories)
{
    QMenu* list = menu.addMenu(tr("メモリー(&M)"));
    list->setObjectName(QStringLiteral("memoryMenu"));
    for (const FrequencyMemory& memory : memories) {
        const QString name = QString::fromStdString(memory.name);
        // An ampersand in a name is shown, not taken for an accelerator.
        QAction* recall =
            list->addAction(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")) +
                            QStringLiteral("\t%1").arg(QString::fromStdString(
                                SetOutcomeText::groupedHertz(memory.hertz))));
        // Carries the name as stored, not as shown: "R&B" is listed as "R&&B" but recalled as
        // "R&B".
        connect(recall, &QAction::triggered, this, [this, name] { emit memoryRecalled(name); });
    }
    // With no memories the separator would stand at the top with nothing above it.
    if (!memories.empty()) {
        list->addSeparator();
    }
    QAction* store = list->addAction(tr("今の周波数を記憶(&S)…"));
    store->setObjectName(QStringLiteral("storeMemory"));
    connect(store, &QAction::triggered, this, &WindowMenu::memoryStoreAsked);
    QAction* manage = list->addAction(tr("メモリーの整理とCSV(&E)…"));
    manage->setObjectName(QStringLiteral("manageMemories"));
    connect(manage, &QAction::triggered, this, &WindowMenu::memoriesManageAsked);
}
