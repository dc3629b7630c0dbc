#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/NotificationCenter.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
uint32_t g_arrivalCounter = 0;
// Draws that sent something (or did not say they sent nothing), counted
// over the whole run: a subtree compares the count before and after.
uint32_t g_drawsSent = 0;
// How many visits are in progress, one inside the other.
int visitDepth = 0;
// Changes whenever a walk from a root draws for another renderer or view.
uint32_t g_passContext = 1;

// The nodes whose draws sent something, in the order they sent, in this
// pass and in the last one: a subtree at rest replays its stretch of the
// last pass's list instead of being walked (see Node::replay). Both keep
// their room, so a frame at rest allocates nothing; they live for the
// process.
// Each draw keeps whether it was drawn as an effect, which a replay sets
// again as the walk did.
struct SentDraw {
    Node* node;
    bool effect;
};
// A plain growing array: adding to it is a few instructions, and the rare
// growth is out of the way of the draws.
struct SentList {
    SentDraw* data = nullptr;
    uint32_t count = 0, room = 0;
    size_t size() const { return count; }
    const SentDraw& operator[](size_t i) const { return data[i]; }
    void clear() { count = 0; }
    void push(const SentDraw& d) {
        if (count == room) grow();
        data[count++] = d;
    }
    [[gnu::noinline]] void grow() {
        room = room ? room * 2 : 256;
        SentDraw* more = new SentDraw[room];
        if (count) std::memcpy(more, data, count * sizeof(SentDraw));
        delete[] data;
        data = more;
    }
};
SentList* g_sentThisPass = new SentList();
SentList* g_sentLastPass = new SentList();
SentList& sentThisPass() { return *g_sentThisPass; }
const SentList& sentLastPass() { return *g_sentLastPass; }
// One more whenever a walk does something a replay of the draws alone
// would not repeat: a batch of effects inside it, a visit of its own kind
// (a clip's stencil), a draw made from inside another draw, a node with
// children that sends from its own draw. A subtree whose walk saw no such
// thing may be replayed.
uint32_t g_unreplayable = 0;
int g_drawNesting = 0;

std::vector<Node*>& releasedWhileDrawing() {
    static std::vector<Node*>* nodes = new std::vector<Node*>();  // lives for the process
    return *nodes;
}

void releaseWhatDrawingLetGo() {
    std::vector<Node*>& nodes = releasedWhileDrawing();
    // A destructor may let go of more; those are released at once now.
    while (!nodes.empty()) {
        Node* n = nodes.back();
        nodes.pop_back();
        n->release();
    }
}

// The copies of every walk in progress, one after the other : a walk pushes its list and pops it again, so walks allocate
// only while the tree grows past its largest size yet.
std::vector<RefPtr<Node>>& walkStack() {
    static std::vector<RefPtr<Node>>* stack = new std::vector<RefPtr<Node>>();  // lives for the process
    return *stack;
}

// Walks a copy of the children, each kept alive, so callbacks may add or
// remove children (or free siblings) while the walk goes on.
template <class Fn>
void forEachChildSafely(const std::vector<Node*>& children, Fn&& fn) {
    if (children.empty()) return;
    std::vector<RefPtr<Node>>& stack = walkStack();
    const size_t first = stack.size();
    stack.insert(stack.end(), children.begin(), children.end());
    const size_t end = stack.size();
    // By index: a nested walk may grow the stack and move it.
    for (size_t i = first; i < end; ++i) {
        Node* child = stack[i].get();
        fn(child);
    }
    // Popping lets go of the copies; a child freed by that may walk its
    // own children, which pushes above and pops again before we resize.
    while (stack.size() > first) stack.pop_back();
}

}  // namespace

// No depth, no perspective: the third row and column are the identity's.
static bool isFlatMatrix(const Mat4& t) {
    const float* m = t.m;
    return m[2] == 0 && m[3] == 0 && m[6] == 0 && m[7] == 0 && m[8] == 0 && m[9] == 0 && m[10] == 1 &&
           m[11] == 0 && m[14] == 0 && m[15] == 1;
}

const Node* Node::nothingSentBy_ = nullptr;
uint32_t Node::visitEpoch_ = 1;

void Node::markChangedUpwards() {
    // A node marked in this epoch has every ancestor marked too, up to the
    // first hidden one (marking goes up to the root, and a node joining a
    // parent marks the parent), so the walk stops at the first one.
    for (Node* n = this; n && n->changedAt_ != visitEpoch_; n = n->parent_) {
        n->skippable_ = false;
        n->replayable_ = false;
        // Nothing below a hidden node shows, so a change there goes no
        // further (the aim line's dots move on while the line is hidden);
        // showing the node again is a change of its own. The hidden node
        // keeps its old mark, so that one reaches the root.
        if (!n->visible_) return;
        n->changedAt_ = visitEpoch_;
    }
}

void Node::beginPass(const Renderer& renderer) {
    static const Renderer* lastRenderer = nullptr;
    static uint32_t lastView = 0;
    ++visitEpoch_;
    std::swap(g_sentLastPass, g_sentThisPass);
    g_sentThisPass->clear();
    if (&renderer != lastRenderer || renderer.getViewStamp() != lastView) {
        lastRenderer = &renderer;
        lastView = renderer.getViewStamp();
        ++g_passContext;
    }
}

Node* Node::create() {
    return createWith(new Node, [](Node& n) { return n.init(); });
}

Node::Node() = default;

Node::~Node() {
    Director& director = Director::getInstance();
    director.getScheduler().unscheduleAllForTarget(this);
    director.getEventDispatcher().removeEventListenersForTarget(this);
    // A node that observed notifications and forgot to stop must not be
    // called once it is gone.
    NotificationCenter::getInstance().removeAllObservers(this);
    // Every child forgets this node before any of them goes: a child's
    // destructor may take a sibling off its parent (a pooled effect leaving
    // with the layer that owns it), which must not reach back into a list
    // being torn down.
    std::vector<Node*> children;
    children.swap(children_);
    for (Node* child : children) child->parent_ = nullptr;
    for (Node* child : children) child->release();
}

// --- tree -------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child || child->parent_ || child == this) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = ++g_arrivalCounter;
    if (childrenDirty_ || children_.empty()) {
        children_.push_back(child);
        childrenDirty_ = true;
    } else {
        // A list in order stays in order: the newcomer, the last to arrive,
        // goes after every child of its z or lower. A board of two thousand
        // cells that takes one more then sorts nothing in its next visit.
        auto at = std::upper_bound(children_.begin(), children_.end(), z,
                                   [](int zOrder, const Node* n) { return zOrder < n->localZOrder_; });
        children_.insert(at, child);
    }
    ++childrenVersion_;
    markChanged();
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    if (running_) child->onEnter();
    onChildrenChanged();
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // The order of arrival breaks every tie, so any sort gives the one
    // order; neither of these asks the heap for a buffer, as a stable sort
    // would. A short list (a cell taking an effect) is mostly in order.
    auto before = [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    };
    if (children_.size() <= 32) {
        for (size_t i = 1; i < children_.size(); ++i) {
            Node* n = children_[i];
            size_t j = i;
            for (; j > 0 && before(n, children_[j - 1]); --j) children_[j] = children_[j - 1];
            children_[j] = n;
        }
    } else {
        std::sort(children_.begin(), children_.end(), before);
    }
    childrenDirty_ = false;
    ++childrenVersion_;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren())
        if (child->name_ == name) return child;
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
        if (Node* found = child->findDescendantByName(name)) return found;
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive through its exit callbacks, which may remove
    // further nodes.
    RefPtr<Node> keep(child);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    ++childrenVersion_;
    markChanged();
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // Nothing that is being drawn is freed until the drawing is over.
    if (visitDepth > 0) releasedWhileDrawing().push_back(child);
    else child->release();
    onChildrenChanged();
}

Scene* Node::getScene() const {
    if (!running_) return nullptr;
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    if (!parent_) return;
    // The order of the parent's draws changes.
    parent_->childrenDirty_ = true;
    parent_->markChanged();
}

// --- geometry -----------------------------------------------------------------

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    touchTransform();
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    touchTransform();
}

const Mat4& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return localTransform_;
    transformDirty_ = false;
    Mat4& m = localTransform_;
    Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = position_;
    if (ignoreAnchor_) pos += ap;
    if (rotationX_ == 0 && positionZ_ == 0) {
        // The ten entries this leaves alone are the identity's once set.
        if (!localFlat_) {
            m = Mat4{};
            localFlat_ = true;
        }
        // The common 2D case, built directly: translate * rotate * scale * -anchor.
        float c = 1, s = 0;
        if (rotation_ != 0) {
            float rad = -degreesToRadians(rotation_);  // clockwise degrees
            c = std::cos(rad);
            s = std::sin(rad);
        }
        m.m[0] = c * scaleX_;
        m.m[1] = s * scaleX_;
        m.m[4] = -s * scaleY_;
        m.m[5] = c * scaleY_;
        m.m[12] = pos.x - (m.m[0] * ap.x + m.m[4] * ap.y);
        m.m[13] = pos.y - (m.m[1] * ap.x + m.m[5] * ap.y);
        return m;
    }
    localFlat_ = false;
    m = Mat4::translation(pos.x, pos.y, positionZ_) * Mat4::rotationX(-degreesToRadians(rotationX_)) *
        Mat4::rotationZ(-degreesToRadians(rotation_)) * Mat4::scale(scaleX_, scaleY_) *
        Mat4::translation(-ap.x, -ap.y);
    return m;
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 m = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getNodeToWorldTransform().inverse().transformPoint(worldPoint);
}

Rect Node::getBoundingBox() const {
    Mat4 m = getNodeToParentTransform();
    Vec2 corners[4] = {m.transformPoint(Vec2(0, 0)), m.transformPoint(Vec2(contentSize_.width, 0)),
                       m.transformPoint(Vec2(0, contentSize_.height)),
                       m.transformPoint(Vec2(contentSize_.width, contentSize_.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- look -----------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (!cascadeOpacity_) return;
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parent) {
    displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * parent.r / 255),
                              static_cast<uint8_t>(color_.g * parent.g / 255),
                              static_cast<uint8_t>(color_.b * parent.b / 255));
    if (!cascadeColor_) return;
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
}

void Node::setCameraMask(uint16_t mask, bool applyChildren) {
    cameraMask_ = mask;
    markChanged();
    if (!applyChildren) return;
    for (Node* child : children_) child->setCameraMask(mask, true);
}

// --- life -------------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    forEachChildSafely(getChildren(), [this](Node* child) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    });
}

void Node::onExit() {
    running_ = false;
    forEachChildSafely(getChildren(), [this](Node* child) {
        if (child->parent_ == this && child->running_) child->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    forEachChildSafely(children_, [](Node* child) { child->cleanup(); });
}

// --- timers -----------------------------------------------------------------------

void Node::scheduleUpdate() { Director::getInstance().getScheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() { Director::getInstance().getScheduler().unscheduleUpdate(this); }

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key) {
    Director::getInstance().getScheduler().schedule(this, this, std::move(callback), interval, repeat, delay, key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Director::getInstance().getScheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() { Director::getInstance().getScheduler().unscheduleAllForTarget(this); }

// --- actions ----------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::getInstance().getActionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() { Director::getInstance().getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance().getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::getInstance().getActionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

int Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- drawing ------------------------------------------------------------------------

const Mat4& Node::worldTransformFor(const Mat4& parentTransform) {
    static uint32_t stamps = 0;
    const bool fromParent = parent_ && &parentTransform == &parent_->visitWorld_;
    if (visitWorldValid_ && !transformDirty_) {
        // Handed the parent's own cached transform: its stamp says whether
        // it moved. Any other matrix (the camera's, a clip's) is compared.
        if (fromParent) {
            if (parentStampSeen_ == parent_->visitStamp_) return visitWorld_;
        } else if (visitParentKept_ && std::memcmp(&visitParent_, &parentTransform, sizeof(Mat4)) == 0) {
            return visitWorld_;
        }
    }
    // Only a matrix that is not the parent's own is kept for comparing.
    visitParentKept_ = !fromParent;
    if (!fromParent) visitParent_ = parentTransform;
    parentStampSeen_ = parent_ ? parent_->visitStamp_ : 0;
    const Mat4& local = getNodeToParentTransform();
    // Flat (2D) under a flat parent, the common case, multiplies six terms
    // here as Mat4's product does for flat matrices; anything else takes
    // the whole product.
    const bool localFlat = rotationX_ == 0 && positionZ_ == 0;
    const bool parentFlat = fromParent ? parent_->worldFlat_ : isFlatMatrix(parentTransform);
    if (localFlat && parentFlat) {
        const float* m = parentTransform.m;
        const float* o = local.m;
        float* r = visitWorld_.m;
        // The other ten entries are the identity's already when the last
        // world was flat too.
        if (!worldFlat_ || !visitWorldValid_) visitWorld_ = Mat4{};
        r[0] = m[0] * o[0] + m[4] * o[1];
        r[1] = m[1] * o[0] + m[5] * o[1];
        r[4] = m[0] * o[4] + m[4] * o[5];
        r[5] = m[1] * o[4] + m[5] * o[5];
        r[12] = m[0] * o[12] + m[4] * o[13] + m[12];
        r[13] = m[1] * o[12] + m[5] * o[13] + m[13];
        worldFlat_ = true;
    } else {
        visitWorld_ = parentTransform * local;
        worldFlat_ = false;
    }
    visitWorldValid_ = true;
    if (++stamps == 0) ++stamps;  // 0 means "unknown"
    visitStamp_ = stamps;
    return visitWorld_;
}

inline bool Node::restsUnder(const Node& parent, const Renderer&, uint16_t cameraFlag) const {
    if (!visible_) return true;
    return skippable_ && plainVisit_ && parentStampSeen_ == parent.visitStamp_ && cameraFlag == cameraAtFullVisit_ &&
           contextAtFullVisit_ == g_passContext;
}

void Node::visit(Renderer& renderer, const Mat4& parentTransform, uint16_t cameraFlag) {
    if (!visible_) return;
    if (visitDepth == 0) beginPass(renderer);
    visitedIn_ = visitEpoch_;
    // Stays put while the children are visited: only this node's own next
    // visit recomputes it. Under its parent's own world at rest, the common
    // case by far, the kept one is taken without a call.
    const Mat4& transform = visitWorldValid_ && !transformDirty_ && parent_ &&
                                    &parentTransform == &parent_->visitWorld_ &&
                                    parentStampSeen_ == parent_->visitStamp_
                                ? visitWorld_
                                : worldTransformFor(parentTransform);
    if (skippable_ && visitStamp_ == stampAtFullVisit_ && cameraFlag == cameraAtFullVisit_ &&
        contextAtFullVisit_ == g_passContext)
        return;
    if (!children_.empty() || visitDepth == 0) {
        visitFully(renderer, transform, cameraFlag);
        return;
    }
    // A leaf inside a walk: what visitFully does for it, without the call.
    const uint32_t epoch = visitEpoch_;
    const uint32_t sentBefore = g_drawsSent;
    const bool effectStarts = drawnAsEffect_ && !renderer.isDrawingEffect();
    if (effectStarts) renderer.setDrawingEffect(true);
    ++visitDepth;
    if (cameraMask_ & cameraFlag) drawCounted(renderer, transform);
    --visitDepth;
    if (effectStarts) renderer.setDrawingEffect(false);
    skippable_ = g_drawsSent == sentBefore && changedAt_ < epoch;
    stampAtFullVisit_ = visitStamp_;
    cameraAtFullVisit_ = cameraFlag;
    contextAtFullVisit_ = g_passContext;
}

// Inlined everywhere: it is on the path of every draw.
[[gnu::always_inline]] inline void Node::drawCounted(Renderer& renderer, const Mat4& transform) {
    // A replay calls only the draws, so a node with children may send from
    // its own draw only where it is walked (its draw may change them).
    // Nor may a draw made from inside another draw be replayed on its own.
    const bool leaf = children_.empty();
    const int nesting = g_drawNesting++;
    nothingSentBy_ = nullptr;
    draw(renderer, transform);
    g_drawNesting = nesting;
    if (nothingSentBy_ == this) return;
    ++g_drawsSent;
    if (nesting != 0 || !leaf) ++g_unreplayable;
    g_sentThisPass->push({this, renderer.isDrawingEffect()});
}

inline bool Node::replaysUnder(const Node& parent, const Renderer& renderer, uint16_t cameraFlag) const {
    return replayable_ && replayEpoch_ + 1 == visitEpoch_ && parentStampSeen_ == parent.visitStamp_ &&
           cameraFlag == cameraAtFullVisit_ && contextAtFullVisit_ == g_passContext &&
           renderer.isDrawingEffect() == effectAtFullVisit_;
}

void Node::replay(Renderer& renderer) {
    visitedIn_ = visitEpoch_;
    SentList& now = sentThisPass();
    const SentList& last = sentLastPass();
    const uint32_t first = static_cast<uint32_t>(now.size());
    const bool liveEffect = renderer.isDrawingEffect();
    // Its own batch of effects, as its walk has it.
    const bool ownEffect = drawnAsEffect_ || liveEffect;
    if (batchesEffects_) {
        renderer.setDrawingEffect(ownEffect);
        renderer.beginEffectBatch();
    }
    // The same draws in the same order, each with its own kept world and
    // as an effect or not: what walking the subtree again would send, since
    // nothing in it changed.
    // (drawCounted's steps, with the nesting kept for the whole stretch.)
    const int nesting = g_drawNesting;
    g_drawNesting = nesting + 1;
    for (const SentDraw *d = last.data + replayFirst_, *end = d + replayCount_; d != end; ++d) {
        Node* n = d->node;
        if (d->effect != renderer.isDrawingEffect()) renderer.setDrawingEffect(d->effect);
        const bool leaf = n->children_.empty();
        nothingSentBy_ = nullptr;
        n->draw(renderer, n->visitWorld_);
        if (nothingSentBy_ == n) continue;
        ++g_drawsSent;
        if (nesting != 0 || !leaf) ++g_unreplayable;
        now.push({n, renderer.isDrawingEffect()});
    }
    g_drawNesting = nesting;
    if (batchesEffects_) {
        renderer.setDrawingEffect(ownEffect);
        renderer.endEffectBatch();
        ++g_unreplayable;  // the subtree it is in holds a batch
    }
    renderer.setDrawingEffect(liveEffect);
    replayFirst_ = first;
    replayCount_ = static_cast<uint32_t>(now.size()) - first;
    replayEpoch_ = visitEpoch_;
}

void Node::visitFully(Renderer& renderer, const Mat4& transform, uint16_t cameraFlag) {
    const bool root = visitDepth == 0;
    ++visitDepth;
    const uint32_t epoch = visitEpoch_;
    const uint32_t sentBefore = g_drawsSent;
    const uint32_t unreplayableBefore = g_unreplayable;
    const uint32_t firstSent = static_cast<uint32_t>(sentThisPass().size());
    sortChildrenIfNeeded();
    const bool liveEffect = renderer.isDrawingEffect();
    const bool effectStarts = drawnAsEffect_ && !liveEffect;
    if (effectStarts) renderer.setDrawingEffect(true);
    if (children_.empty()) {
        if (cameraMask_ & cameraFlag) drawCounted(renderer, transform);
    } else {
        if (batchesEffects_) renderer.beginEffectBatch();
        // The list itself is walked; should a visit or a draw change it (a
        // label that lays itself out, say), the rest is walked over a copy.
        const uint32_t version = childrenVersion_;
        const size_t count = children_.size();
        bool drewSelf = false, changed = false;
        for (size_t i = 0; i < count; ++i) {
            Node* child = children_[i];
            if (!drewSelf && child->localZOrder_ >= 0) {
                if (cameraMask_ & cameraFlag) drawCounted(renderer, transform);
                drewSelf = true;
                if (childrenVersion_ != version) {
                    changed = true;
                    break;
                }
            }
            // The children are always handed this node's own world, so a
            // child at rest under it can tell without being called.
            if (child->restsUnder(*this, renderer, cameraFlag)) continue;
            if (child->replaysUnder(*this, renderer, cameraFlag)) {
                child->replay(renderer);
            } else {
                if (!child->plainVisit_) ++g_unreplayable;
                child->visit(renderer, transform, cameraFlag);
            }
            if (childrenVersion_ != version) {
                changed = true;
                break;
            }
        }
        if (changed) {
            ++g_unreplayable;
            visitRestAfterChange(renderer, transform, cameraFlag, drewSelf);
        } else if (!drewSelf && (cameraMask_ & cameraFlag)) {
            drawCounted(renderer, transform);
        }
        if (batchesEffects_) renderer.endEffectBatch();
    }
    if (effectStarts) renderer.setDrawingEffect(false);
    --visitDepth;
    // A change marked during this walk (a draw that edits the tree) keeps
    // the subtree walked next time.
    skippable_ = g_drawsSent == sentBefore && changedAt_ < epoch;
    // What it sent may be sent again next time without a walk, when it
    // sent something and nothing of the above happened in it.
    replayable_ = !root && !skippable_ && plainVisit_ && g_unreplayable == unreplayableBefore && changedAt_ < epoch &&
                  !children_.empty();
    replayFirst_ = firstSent;
    replayCount_ = static_cast<uint32_t>(sentThisPass().size()) - firstSent;
    replayEpoch_ = epoch;
    effectAtFullVisit_ = liveEffect;
    // A replay repeats its own batch of effects, not one inside it.
    if (batchesEffects_) ++g_unreplayable;
    stampAtFullVisit_ = visitStamp_;
    cameraAtFullVisit_ = cameraFlag;
    contextAtFullVisit_ = g_passContext;
    if (root) releaseWhatDrawingLetGo();
}

void Node::visitRestAfterChange(Renderer& renderer, const Mat4& transform, uint16_t cameraFlag, bool drewSelf) {
    // Over a copy of the list as it is now, each child kept alive, skipping
    // the children this walk has visited already.
    sortChildrenIfNeeded();
    std::vector<RefPtr<Node>>& stack = walkStack();
    const size_t first = stack.size();
    stack.insert(stack.end(), children_.begin(), children_.end());
    const size_t end = stack.size();
    const uint32_t epoch = visitEpoch_;
    for (size_t i = first; i < end; ++i) {
        Node* child = stack[i].get();
        if (child->parent_ != this || (child->visitedIn_ == epoch && child->visible_)) continue;
        if (!drewSelf && child->localZOrder_ >= 0) {
            if (cameraMask_ & cameraFlag) drawCounted(renderer, transform);
            drewSelf = true;
        }
        child->visit(renderer, transform, cameraFlag);
    }
    if (!drewSelf && (cameraMask_ & cameraFlag)) drawCounted(renderer, transform);
    while (stack.size() > first) stack.pop_back();
}

}  // namespace engine
