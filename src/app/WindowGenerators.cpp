/*
 * Adds a menu switch for each kind of device and turns a click into a choice. The constructor
 * fills m_entries with the menu's numbers; toggled looks a click up there, saves a new choice for
 * the port and emits chosen. runWindow then starts a new window on that line, so the old switch is
 * not cleared here.
 */
#include "WindowGenerators.h"

#include "Form31.h"
#include "Preferences.h"
#include "Translations.h"
#include "WindowMenu.h"

namespace {

struct GeneratorEntry
{
    const char* objectName;
    const char* text;
    LineChoice choice;
};

const GeneratorEntry kEntries[] = {
    {"mnuGeneratorDds", QT_TRANSLATE_NOOP("WindowMenu", "発振器: この DDS"), DdsChoice{}},
    {"mnuGeneratorFeelTech", QT_TRANSLATE_NOOP("WindowMenu", "発振器: FeelTech FY6x00"),
     GeneratorChoice{GeneratorFamily::FeelTech}},
    {"mnuGeneratorJds6600", QT_TRANSLATE_NOOP("WindowMenu", "発振器: JDS6600 の仲間"),
     GeneratorChoice{GeneratorFamily::Jds6600}},
};

// Whether an entry is what is in use: a model named within its family
// counts as the family's.
bool sameKind(const LineChoice& entry, const LineChoice& inUse)
{
    const auto* generator = std::get_if<GeneratorChoice>(&entry);
    const auto* used = std::get_if<GeneratorChoice>(&inUse);
    // Two generators match by family, whatever their models. Otherwise both must be no generator:
    // DDS matches DDS, but FeelTech against DDS is false.
    return generator && used ? generator->family == used->family : !generator && !used;
}

} // namespace

WindowGenerators::WindowGenerators(Form31& form, Preferences& preferences, const LineChoice& inUse)
    : m_form(form), m_preferences(preferences), m_inUse(inUse)
{
    WindowMenu& menu = form.menu();
    for (const GeneratorEntry& entry : kEntries) {
        const QString text = translate("WindowMenu", entry.text);
        const int number = menu.addSwitch({QString::fromLatin1(entry.objectName), text, text});
        menu.setSwitch(number, sameKind(entry.choice, inUse));
        m_entries.emplace(number, entry.choice);
    }
    connect(&menu, &WindowMenu::switchToggled, this, &WindowGenerators::toggled);
}

void WindowGenerators::toggled(int entry, bool)
{
    const auto found = m_entries.find(entry);
    // The menu also reports switches of others, such as those of WindowServers, whose numbers are
    // not in this map.
    if (found == m_entries.end()) {
        return;
    }
    // A switch of these is never turned off: another is turned on.
    m_form.menu().setSwitch(entry, true);
    if (sameKind(found->second, m_inUse)) {
        return;
    }
    // A failure to save is shown, yet the choice still goes out, as the signal itself carries it.
    if (const auto problem = m_preferences.setGenerator(m_form.device(), found->second)) {
        m_form.showProblem(*problem);
    }
    emit chosen(found->second);
}
