/*
 * Turns the JSON objects of a layout into engine nodes and sets the keys that belong to each
 * widget type. createWidget picks a builder by type name, and the builder reads its pictures
 * through readImageRef and resolve, which loads a sprite sheet when one is needed. The caller then
 * applies the common keys and calls finishWidget, which depends on the node's size being set.
 * applyImage sends a later picture change through the same resolve step, so sheets load on demand
 * there too.
 */
#include "engine/anim/LayoutWidgets.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace engine::layout {

namespace {

/// The path and kind a widget loader takes; loads the frame's sheet first.
struct Picture {
    // A sprite frame name when type is PLIST, a file path when it is LOCAL; the two must travel
    // together.
    std::string path;
    TextureResType type = TextureResType::LOCAL;
    bool empty() const { return path.empty(); }
};

// A frame takes precedence: when both frame and file are given, file is ignored. An unknown frame
// is logged but still returned, so the result is not empty and callers go on to their loader.
Picture resolve(const ImageRef& ref) {
    if (!ref.frame.empty()) {
        auto& frames = SpriteFrameCache::getInstance();
        // The sheet is loaded only on first use. A reference without a plist relies on its frame
        // being in the cache already.
        if (!ref.plist.empty() && !frames.isSpriteFramesWithFileLoaded(ref.plist)) {
            frames.addSpriteFramesWithFile(ref.plist);
        }
        if (!frames.getSpriteFrameByName(ref.frame)) logWarning("LayoutReader: no sprite frame \"%s\"", ref.frame.c_str());
        return {ref.frame, TextureResType::PLIST};
    }
    return {ref.file, TextureResType::LOCAL};
}

// A missing key ends up as an empty Picture, which the builders take as "leave this image unset".
Picture picture(const json::Value& object, const char* key) {
    return resolve(readImageRef(json::member(object, key)));
}

void showOnSprite(Sprite& sprite, const Picture& p) {
    if (p.empty()) return;
    if (p.type == TextureResType::PLIST) sprite.setSpriteFrame(p.path);
    else sprite.setTexture(p.path);
}

// Any other word, a misspelt one included, falls back to LEFT; vAlign does the same with TOP.
TextHAlignment hAlign(const std::string& s) {
    if (s == "center") return TextHAlignment::CENTER;
    if (s == "right") return TextHAlignment::RIGHT;
    return TextHAlignment::LEFT;
}

TextVAlignment vAlign(const std::string& s) {
    if (s == "center") return TextVAlignment::CENTER;
    if (s == "bottom") return TextVAlignment::BOTTOM;
    return TextVAlignment::TOP;
}

// The length test must come first: for a one-letter s and ".fnt" the subtraction 1 - 4 would wrap
// around, since sizes are unsigned.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

Node* makeSprite(const json::Value& object) {
    Sprite* sprite = Sprite::create();
    showOnSprite(*sprite, picture(object, "image"));
    return sprite;
}

Node* makeImageView(const json::Value& object) {
    ImageView* view = ImageView::create();
    Picture p = picture(object, "image");
    if (!p.empty()) view->loadTexture(p.path, p.type);
    return view;
}

// The three pictures are independent, and a state without one is not touched. The title is built
// only when "title" is an object.
Node* makeButton(const json::Value& object) {
    Button* button = Button::create();
    Picture normal = picture(object, "normal");
    Picture pressed = picture(object, "pressed");
    Picture disabled = picture(object, "disabled");
    if (!normal.empty()) button->loadTextureNormal(normal.path, normal.type);
    if (!pressed.empty()) button->loadTexturePressed(pressed.path, pressed.type);
    if (!disabled.empty()) button->loadTextureDisabled(disabled.path, disabled.type);
    if (const json::Value* title = json::member(object, "title"); title && title->IsObject()) {
        std::string text = json::getString(*title, "text");
        std::string font = json::getString(*title, "font");
        // The font's ending selects the kind of title. With a .fnt name "fontSize" is not read;
        // otherwise the size defaults to 20. The comparison is case-sensitive, so "A.FNT" takes
        // the other branch.
        if (endsWith(font, ".fnt")) {
            button->setTitleLabel(Label::createWithBMFont(font, text));
        } else {
            if (!font.empty()) button->setTitleFontName(font);
            button->setTitleFontSize(json::getFloat(*title, "fontSize", 20));
            button->setTitleText(text);
        }
        // Set after both branches, so the colour applies to whichever kind of title was made.
        button->setTitleColor(json::getColor3(*title, "color", Color3B::WHITE));
    }
    button->setEnabled(json::getBool(object, "enabled", true));
    return button;
}

Node* makeText(const json::Value& object) {
    Text* text = Text::create();
    std::string font = json::getString(object, "font");
    if (!font.empty()) text->setFontName(font);
    text->setFontSize(json::getFloat(object, "fontSize", 20));
    Vec2 area = json::getPair(object, "areaSize", Vec2(0, 0));
    // One positive side is enough: 200 by 0 is passed on as it stands, while 0 by 0 leaves the
    // text area unset.
    if (area.x > 0 || area.y > 0) text->setTextAreaSize(Size(area.x, area.y));
    text->setTextHorizontalAlignment(hAlign(json::getString(object, "hAlign", "left")));
    text->setTextVerticalAlignment(vAlign(json::getString(object, "vAlign", "top")));
    text->setString(json::getString(object, "text"));
    return text;
}

Node* makeTextBMFont(const json::Value& object) {
    TextBMFont* text = TextBMFont::create();
    std::string font = json::getString(object, "font");
    if (!font.empty()) text->setFntFile(font);
    text->setString(json::getString(object, "text"));
    return text;
}

Node* makePanel(const json::Value& object) {
    Panel* panel = Panel::create();
    // The presence of "bgColor" switches the solid fill on. Without it "bgOpacity" is not read at
    // all.
    if (json::member(object, "bgColor")) {
        panel->setBackGroundColorType(Panel::BackGroundColorType::SOLID);
        panel->setBackGroundColor(json::getColor3(object, "bgColor", Color3B::WHITE));
        panel->setBackGroundColorOpacity(json::clampByte(json::getFloat(object, "bgOpacity", 255)));
    }
    Picture image = picture(object, "bgImage");
    if (!image.empty()) panel->setBackGroundImage(image.path, image.type);
    panel->setClippingEnabled(json::getBool(object, "clip", false));
    return panel;
}

Node* makeLoadingBar(const json::Value& object) {
    LoadingBar* bar = LoadingBar::create();
    Picture p = picture(object, "image");
    if (!p.empty()) bar->loadTexture(p.path, p.type);
    bar->setDirection(json::getString(object, "direction", "left") == "right" ? LoadingBar::Direction::RIGHT
                                                                              : LoadingBar::Direction::LEFT);
    bar->setPercent(json::getFloat(object, "percent", 100));
    return bar;
}

// An unknown direction counts as vertical. The inner size is not set here, because its default is
// the view's own size, which the common keys supply later; finishWidget does it.
Node* makeScrollView(const json::Value& object) {
    ScrollView* view = ScrollView::create();
    std::string direction = json::getString(object, "direction", "vertical");
    view->setDirection(direction == "horizontal" ? ScrollView::Direction::HORIZONTAL
                       : direction == "both"     ? ScrollView::Direction::BOTH
                                                 : ScrollView::Direction::VERTICAL);
    view->setBounceEnabled(json::getBool(object, "bounce", false));
    view->setScrollBarEnabled(json::getBool(object, "scrollBar", true));
    return view;
}

}  // namespace

// All three keys are read whatever their combination; resolve decides which of them counts.
ImageRef readImageRef(const json::Value* v) {
    ImageRef ref;
    if (!v || !v->IsObject()) return ref;
    ref.file = json::getString(*v, "file");
    ref.frame = json::getString(*v, "frame");
    ref.plist = json::getString(*v, "plist");
    return ref;
}

// Implemented in LayoutAnimNodes.cpp: the armature, skeleton and particle types.
Node* createAnimNode(const std::string& type, const json::Value& object);

// Names must match exactly. Every other type goes to createAnimNode, whose result is returned
// unchanged, null included.
Node* createWidget(const std::string& type, const json::Value& object) {
    if (type == "Sprite") return makeSprite(object);
    if (type == "ImageView") return makeImageView(object);
    if (type == "Button") return makeButton(object);
    if (type == "Text") return makeText(object);
    if (type == "TextBMFont") return makeTextBMFont(object);
    if (type == "Panel") return makePanel(object);
    if (type == "LoadingBar") return makeLoadingBar(object);
    if (type == "ScrollView") return makeScrollView(object);
    return createAnimNode(type, object);
}

void finishWidget(Node& node, const std::string& type, const json::Value& object) {
    auto* widget = dynamic_cast<Widget*>(&node);
    if (!widget) return;
    // Buttons and scroll views take touches unless the layout says otherwise; other widgets take
    // them only when "touchEnabled" is true.
    bool touchByDefault = type == "Button" || type == "ScrollView";
    widget->setTouchEnabled(json::getBool(object, "touchEnabled", touchByDefault));
    widget->setSwallowTouches(json::getBool(object, "swallow", true));
    if (auto* view = dynamic_cast<ScrollView*>(&node)) {
        // Without "innerSize" the inner container is as large as the view, so the node's content
        // size must be final by now.
        Vec2 inner = json::getPair(object, "innerSize", Vec2(node.getContentSize().width, node.getContentSize().height));
        view->setInnerContainerSize(Size(inner.x, inner.y));
        // Has to follow the resize, since where the top lies depends on the height of the inner
        // container.
        view->jumpToTop();
    }
}

// Any type not listed gives false, Panel and ScrollView among them, so those take their size from
// the layout.
bool sizesItself(const std::string& type) {
    return type == "Sprite" || type == "ImageView" || type == "Button" || type == "Text" ||
           type == "TextBMFont" || type == "LoadingBar" || type == "Armature" || type == "Particle";
}

Node& childContainer(Node& node) {
    if (auto* view = dynamic_cast<ScrollView*>(&node)) return *view->getInnerContainer();
    return node;
}

// An empty reference keeps the current picture; there is no way to clear one through this call.
void applyImage(Node& node, const ImageRef& image) {
    Picture p = resolve(image);
    if (p.empty()) return;
    if (auto* sprite = dynamic_cast<Sprite*>(&node)) showOnSprite(*sprite, p);
    else if (auto* view = dynamic_cast<ImageView*>(&node)) view->loadTexture(p.path, p.type);
    else if (auto* button = dynamic_cast<Button*>(&node)) button->loadTextureNormal(p.path, p.type);
}

}  // namespace engine::layout
