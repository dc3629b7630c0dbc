/*
 * Makes and holds the pool of level buttons and tells which game type a level has. addButton()
 * appends to levelsArr one button at a time and ensureButtons() repeats it until the pool is full;
 * activeButton() then turns a place in the section built last into a pool entry by way of
 * levelArrOther. Game types come from an XML list that is parsed at the first question and
 * answered from memory until forgetGameTypes() drops it.
 */
#include "progress/Levels.h"

#include <map>
#include <optional>
#include <string>

#include <tinyxml2.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "progress/LevelsButton.h"

std::vector<engine::RefPtr<LevelsButton>> Levels::levelsArr;
bool Levels::levelArrOther = false;
engine::Node* Levels::scoNode = nullptr;

namespace {

constexpr const char* kLevelList = "xml/Tindleweft.xml";

// An empty optional means not read yet, an empty map means read without a usable entry, so a
// missing or broken list is not opened again at each lookup.
std::optional<std::map<int, int>>& gameTypes() {
    static std::optional<std::map<int, int>> table;
    return table;
}

std::map<int, int> readGameTypes() {
    std::map<int, int> table;
    std::optional<std::string> text = engine::FileUtils::getInstance().getStringFromFile(kLevelList);
    if (!text) {
        engine::log("Levels: %s is missing; every level button shows plain art", kLevelList);
        return table;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
        engine::log("Levels: %s is not XML (%s); every level button shows plain art", kLevelList, doc.ErrorName());
        return table;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    for (const tinyxml2::XMLElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        int level = 0;
        if (e->QueryIntAttribute("level", &level) != tinyxml2::XML_SUCCESS) continue;
        // The first element of a level counts, as a walk that stops there.
        table.emplace(level, e->IntAttribute("gameType", 0));
    }
    return table;
}

}  // namespace

Levels* Levels::getInstance() {
    static Levels* instance = new Levels();
    return instance;
}

LevelsButton* Levels::addButton() {
    getInstance();
    if (static_cast<int>(levelsArr.size()) >= kButtonCount) return nullptr;
    LevelsButton* button = LevelsButton::create();
    if (button) levelsArr.emplace_back(button);
    return button;
}

void Levels::ensureButtons() {
    while (static_cast<int>(levelsArr.size()) < kButtonCount) {
        if (!addButton()) {
            // Gives up at the first failure, since a creation that keeps failing would never end
            // this loop.
            engine::log("Levels: a level button could not be made");
            return;
        }
    }
}

LevelsButton* Levels::activeButton(int i) {
    const size_t index = static_cast<size_t>(activeBankOffset() + i);
    // With bank offset 40, i = 5 gives entry 45; the result is nullptr while that entry has not
    // been made.
    return i >= 0 && i < kBankSize && index < levelsArr.size() ? levelsArr[index].get() : nullptr;
}

int Levels::gameTypeOf(int level) {
    if (!gameTypes()) gameTypes() = readGameTypes();
    auto it = gameTypes()->find(level);
    return it == gameTypes()->end() ? 0 : it->second;
}

void Levels::forgetGameTypes() { gameTypes().reset(); }
