/*
 * Draws one flat-coloured rectangle in the layer's own space. The create calls narrow down to
 * initWithColor, which stores the colour as node colour and opacity, so a parent's fade or tint
 * reaches the quad through the displayed values that draw() reads.
 */
#include "engine/ui/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size visible = Director::getInstance().getVisibleSize();
    return create(color, visible.width, visible.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWith(new LayerColor(), [&](LayerColor& l) { return l.initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const Mat4& transform) {
    const Size& s = getContentSize();
    // An empty or fully transparent layer sends nothing to the renderer. create() without a colour
    // starts at opacity 0, so it stays undrawn until its opacity is raised.
    if (s.width <= 0 || s.height <= 0 || getDisplayedOpacity() == 0) return;
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        Vec3 p = transform.transformPoint(Vec3(corners[i].x, corners[i].y, 0));
        quad[i].x = p.x;
        quad[i].y = p.y;
        quad[i].z = p.z;
        setVertexColor(quad[i], getDisplayedColor(), getDisplayedOpacity());
    }
    renderer.drawQuad(nullptr, nullptr, BlendMode::Alpha, quad);
}

}  // namespace engine
