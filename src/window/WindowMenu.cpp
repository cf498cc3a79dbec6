#include "WindowMenu.h"

#include "SetOutcomeText.h"

#include <QActionGroup>
#include <QMenu>

WindowMenu::WindowMenu(QWidget* window) : QObject(window), m_window(window) {}

void WindowMenu::exec(const QPoint& globalPosition, const QString& device,
                      const FrequencyMemories& memories)
{
    const State& state = m_state;
    QMenu menu(m_window);
    addPorts(menu, device);
    for (const ServerItem& item : {
             ServerItem{
                 "remoteControl", state.remoteControlOn,
                 tr("リモート制御（rigctld、%1）を受け付ける(&R)").arg(state.remoteControlAddress),
                 tr("リモート制御（rigctld）を受け付ける(&R)"), &WindowMenu::remoteControlToggled},
             ServerItem{"scpi", state.scpiOn,
                        tr("SCPI（計測器の制御、%1）を受け付ける(&I)").arg(state.scpiAddress),
                        tr("SCPI（計測器の制御）を受け付ける(&I)"), &WindowMenu::scpiToggled},
             ServerItem{"vxi11", state.vxi11On,
                        tr("VXI-11（LAN の計測器、%1）を受け付ける(&V)").arg(state.vxi11Address),
                        tr("VXI-11（LAN の計測器）を受け付ける(&V)"), &WindowMenu::vxi11Toggled},
         }) {
        addServer(menu, item);
    }
    QAction* alternate = menu.addAction(
        tr("VXI-11 のポートをリンクごとに替える（古い Siglent のオシロスコープ向け）(&A)"));
    alternate->setObjectName(QStringLiteral("vxi11AlternatePorts"));
    alternate->setCheckable(true);
    alternate->setChecked(state.vxi11AlternatePorts);
    connect(alternate, &QAction::toggled, this, &WindowMenu::vxi11AlternatePortsToggled);
    QAction* live = menu.addAction(tr("操作したらすぐ送る（ライブ同調）(&L)"));
    live->setObjectName(QStringLiteral("liveTuning"));
    live->setCheckable(true);
    live->setChecked(state.liveTuning);
    connect(live, &QAction::toggled, this, &WindowMenu::liveTuningToggled);
    addMemories(menu, memories);
    QAction* sweep = menu.addAction(tr("掃引(&W)…"));
    sweep->setObjectName(QStringLiteral("sweep"));
    connect(sweep, &QAction::triggered, this, &WindowMenu::sweepAsked);
    QAction* setup = menu.addAction(tr("DDSの補正・オフセット・逓倍(&D)…"));
    setup->setObjectName(QStringLiteral("synthesizerSetup"));
    connect(setup, &QAction::triggered, this, &WindowMenu::setupAsked);
    addLanguages(menu, state.language);
    menu.exec(globalPosition);
}

void WindowMenu::addServer(QMenu& menu, const ServerItem& item)
{
    QAction* action = menu.addAction(item.on ? item.whileOn : item.whileOff);
    action->setObjectName(QString::fromLatin1(item.objectName));
    action->setCheckable(true);
    action->setChecked(item.on);
    connect(action, &QAction::toggled, this, item.toggled);
}

void WindowMenu::addPorts(QMenu& menu, const QString& current)
{
    QMenu* ports = menu.addMenu(tr("シリアルポート(&S)"));
    ports->setObjectName(QStringLiteral("portMenu"));
    auto* group = new QActionGroup(ports);
    bool currentListed = false;
    for (const PortInfo& port : m_portLister()) {
        const QString name = QString::fromStdString(port.preferredName());
        const QString described =
            port.description.empty()
                ? name
                : name + QStringLiteral("  (%1)").arg(QString::fromStdString(port.description));
        QAction* action = ports->addAction(described);
        action->setCheckable(true);
        action->setActionGroup(group);
        const bool inUse = name == current || QString::fromStdString(port.device) == current;
        action->setChecked(inUse);
        currentListed = currentListed || inUse;
        connect(action, &QAction::triggered, this, [this, name] { emit portChosen(name); });
    }
    if (!currentListed) {
        // The device in use is always there to see, listed or not.
        QAction* action = ports->addAction(current);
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
        connect(recall, &QAction::triggered, this, [this, name] { emit memoryRecalled(name); });
    }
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
