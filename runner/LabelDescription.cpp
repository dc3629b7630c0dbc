// The "tree" answer gives the text of every node that shows one: labels, the
// text widgets, and buttons with a title. Their letters are drawn by inner
// labels that are not children, so a script would not find the text otherwise.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "runner/NodeDescription.h"

namespace runner {

namespace {

const std::string* shownText(const engine::Node& node, std::string& scratch) {
    if (auto* label = dynamic_cast<const engine::Label*>(&node)) return &label->getString();
    if (auto* text = dynamic_cast<const engine::Text*>(&node)) return &text->getString();
    if (auto* bitmap = dynamic_cast<const engine::TextBMFont*>(&node)) return &bitmap->getString();
    if (auto* button = dynamic_cast<const engine::Button*>(&node)) {
        // Asking a button for its title label would make one; the title text
        // does not.
        scratch = button->getTitleText();
        return scratch.empty() ? nullptr : &scratch;
    }
    return nullptr;
}

void describeText(const engine::Node& node, rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) {
    std::string scratch;
    const std::string* text = shownText(node, scratch);
    if (!text) return;
    object.AddMember("text", rapidjson::Value(text->c_str(), static_cast<rapidjson::SizeType>(text->size()), allocator),
                     allocator);
}

const bool registered = addNodeDescriber(describeText);

}  // namespace

}  // namespace runner
