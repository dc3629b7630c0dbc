#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class ActionManager;
struct ActionEntry;
class Renderer;
class Scene;

/// The camera flag every node is seen by unless its mask says otherwise.
constexpr uint16_t kCameraFlagDefault = 1;

/// Declares the class name the automation protocol reports for a node type.
#define ENGINE_NODE_TYPE(Name) \
    const char* getTypeName() const override { return #Name; }

/// A node of the scene graph. A parent owns its children (one reference each);
/// removing a child stops its actions and timers. Children with equal z-order
/// keep the order in which they were added. Changing the children while they
/// are visited is safe: the visit walks a snapshot (kept in one stack that
/// every visit shares, so a frame at rest allocates nothing).
class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }
    virtual const char* getTypeName() const { return "Node"; }

    // --- tree --------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Depth-first search of the subtree for the first node with this name.
    Node* findDescendantByName(const std::string& name) const;
    template <class T> T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    template <class T> T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    /// Children sorted by z-order (then by order of addition).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    /// Room for this many children without growing (a node that takes
    /// effects as children now and then asks for it once, at set-up).
    void reserveChildren(size_t count) { children_.reserve(count); }
    Node* getParent() const { return parent_; }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    /// The scene this node belongs to while it is running; nullptr otherwise.
    Scene* getScene() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- geometry ----------------------------------------------------------
    /// Not virtual, and inline: a ripple or a fall moves thousands of
    /// nodes a frame, and a move is a few stores.
    void setPosition(const Vec2& p) {
        position_ = p;
        touchTransform();
    }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionZ(float z) { positionZ_ = z; touchTransform(); }
    float getPositionZ() const { return positionZ_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const { return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height}; }
    /// Layers and scenes place their origin, not their anchor, at the position.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; touchTransform(); }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float s) { scaleX_ = s; touchTransform(); }
    virtual void setScaleY(float s) { scaleY_ = s; touchTransform(); }
    /// The uniform scale; scale x when the two differ.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Clockwise degrees about the z axis.
    void setRotation(float degrees) { rotation_ = degrees; touchTransform(); }
    float getRotation() const { return rotation_; }
    /// Degrees about the x axis; positive tilts the top away from the viewer.
    /// Drawn in perspective by a perspective camera.
    void setRotationX(float degrees) { rotationX_ = degrees; touchTransform(); }
    float getRotationX() const { return rotationX_; }
    /// The node's rectangle in its parent's space (axis-aligned bound).
    Rect getBoundingBox() const;

    /// Transform from this node's space to its parent's (kept until the
    /// position, anchor, size, scale or rotation changes).
    const Mat4& getNodeToParentTransform() const;
    /// Transform from this node's space to world (scene) space.
    Mat4 getNodeToWorldTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const { return convertToWorldSpace(nodePoint + getAnchorPointInPoints()); }
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const { return convertToNodeSpace(worldPoint) - getAnchorPointInPoints(); }

    // --- look --------------------------------------------------------------
    virtual void setVisible(bool visible) {
        if (visible == visible_) return;
        visible_ = visible;
        // Hidden, it marks no further than itself: its parent draws less.
        markChanged();
        if (!visible && parent_) parent_->markChanged();
    }
    bool isVisible() const { return visible_; }
    /// True when this node and every ancestor are visible.
    bool isVisibleInTree() const;
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    /// Recomputes displayed opacity and colour from the parent's.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    /// Which cameras draw this node (a node is drawn by a camera whose flag
    /// is in its mask).
    void setCameraMask(uint16_t mask, bool applyChildren = true);
    uint16_t getCameraMask() const { return cameraMask_; }

    // --- life ---------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit();
    /// Stops every action and timer of the node (called on removal).
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- per-frame update and timers -----------------------------------------
    /// Calls update(dt) every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    using TimerCallback = std::function<void(float)>;
    /// A repeating timer: fires every interval seconds (0: every frame),
    /// repeat + 1 times (kRepeatForever: until stopped), after a first delay.
    static constexpr unsigned kRepeatForever = 0xfffffffeu;
    void schedule(TimerCallback callback, float interval, const std::string& key);
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- actions ---------------------------------------------------------------
    /// Runs the action on this node; the node keeps it until it ends.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // --- drawing -------------------------------------------------------------
    /// Draws this node and its subtree; transform maps node space to world.
    /// A subtree that sent nothing to the renderer last time (every picture
    /// in it off screen, say) and has not changed since, under a parent
    /// that has not moved and with the same view, is not walked again: a
    /// board of sixty rows costs the rows on screen.
    virtual void visit(Renderer& renderer, const Mat4& parentTransform, uint16_t cameraFlag);
    virtual void draw(Renderer& renderer, const Mat4& transform) { reportNothingSent(); }
    /// The subtree's draws are held back and sent at the end of its visit,
    /// grouped by texture, program and blend mode. A draw moves back to an
    /// earlier group only past draws it does not overlap (or past effects,
    /// when it is one itself), so a busy board of bursts and score labels
    /// costs a few draw calls instead of two per cell. Clipped content is
    /// never held.
    void setBatchesEffects(bool on) {
        if (on == batchesEffects_) return;
        batchesEffects_ = on;
        markChanged();
    }
    bool isBatchingEffects() const { return batchesEffects_; }
    /// Marks this node's subtree as an effect (particles, animations, text
    /// that pops up): inside an effect batch, effects may change order among
    /// themselves to share draw calls; against everything else the order
    /// stays as drawn wherever they overlap. Particles, armatures and labels
    /// are effects unless told otherwise.
    void setDrawnAsEffect(bool on) {
        if (on == drawnAsEffect_) return;
        drawnAsEffect_ = on;
        markChanged();
    }
    bool isDrawnAsEffect() const { return drawnAsEffect_; }

    /// Free-form per-node value for the game (like a user tag).
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

protected:
    virtual void onChildrenChanged() {}
    /// Said by a draw that sent nothing this time (the base draw says it).
    /// A draw that does not say it counts as having sent something, so a
    /// node type that draws is never skipped unless it says so.
    void reportNothingSent() const { nothingSentBy_ = this; }
    /// What the subtree sends may differ now (its geometry, what it shows,
    /// its children): the next visit walks it. Setters of the node call it;
    /// a subclass whose draw reports nothing sent calls it for whatever
    /// else decides whether it sends anything.
    void markChanged() {
        if (changedAt_ == visitEpoch_) return;
        // markChangedUpwards' first step, here: most changes are to a node
        // whose parent is marked already (the cells of a board that moves).
        skippable_ = false;
        replayable_ = false;
        if (!visible_) return;
        changedAt_ = visitEpoch_;
        if (parent_ && parent_->changedAt_ != visitEpoch_) parent_->markChangedUpwards();
    }
    /// For a type whose visit does more than walk and draw the subtree (a
    /// clip, a scroll bar): its parent then always calls that visit, which
    /// still skips what Node::visit may.
    void setVisitsItsOwnWay() { plainVisit_ = false; }
    /// Non-zero when transform is this node's own world transform as its
    /// visit last computed it; the number changes whenever that transform
    /// does, so a draw can tell "same as last frame" without comparing.
    uint32_t worldStampOf(const Mat4& transform) const { return &transform == &visitWorld_ ? visitStamp_ : 0; }
    void sortChildrenIfNeeded() const;

private:
    friend class ActionManager;
    void touchTransform() {
        // Both caches: the local one may be rebuilt by a query before the
        // frame (convertToWorldSpace, getBoundingBox), which must not make
        // the visit keep the old world transform.
        transformDirty_ = true;
        visitWorldValid_ = false;
        markChanged();
    }
    void markChangedUpwards();
    void visitFully(Renderer& renderer, const Mat4& transform, uint16_t cameraFlag);
    void visitRestAfterChange(Renderer& renderer, const Mat4& transform, uint16_t cameraFlag, bool drewSelf);
    void drawCounted(Renderer& renderer, const Mat4& transform);
    /// True when this child's visit under parent would do nothing: hidden,
    /// or at rest after sending nothing (see visit). Asked by the parent's
    /// walk, which saves the call for most of a board's off-screen cells.
    inline bool restsUnder(const Node& parent, const Renderer& renderer, uint16_t cameraFlag) const;
    /// True when this child's subtree may send again what it sent in the
    /// last pass without being walked: nothing in it changed, it has not
    /// moved, and its last walk did nothing but draw (see replay).
    inline bool replaysUnder(const Node& parent, const Renderer& renderer, uint16_t cameraFlag) const;
    /// Calls the draws that sent something in the subtree's last walk (or
    /// replay), in the same order, each with its node's kept world and
    /// effect flag, inside its own batch of effects when it has one.
    void replay(Renderer& renderer);
    static const Node* nothingSentBy_;
    static uint32_t visitEpoch_;  // one more for each walk from a root
    static void beginPass(const Renderer& renderer);
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);
    /// parent * local, recomputed only when either changed since last time.
    const Mat4& worldTransformFor(const Mat4& parentTransform);

    // What a move, a visit and a look at the node's bounds read come first,
    // side by side: a frame that moves two thousand cells of a board and
    // then walks them touches two cache lines of each rather than seven.
    //
    // When the subtree last changed, in visit epochs (see markChanged).
    uint32_t changedAt_ = 0;
    Node* parent_ = nullptr;
    Vec2 position_;
    bool visible_ = true;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    bool visitWorldValid_ = false;
    // skippable_ says the last full visit sent nothing and nothing changed
    // since; marking a change clears it. The world stamp and the pass's
    // renderer and view (one number) say whether the subtree moved.
    bool skippable_ = false;
    bool plainVisit_ = true;
    // Whether the last walk (or replay) may be replayed (see replay).
    bool replayable_ = false;
    bool ignoreAnchor_ = false;
    uint32_t visitStamp_ = 0, parentStampSeen_ = 0;
    // When and how the last full visit walked the subtree, to tell whether
    // this one may skip it.
    uint32_t stampAtFullVisit_ = 0, contextAtFullVisit_ = 0;
    uint16_t cameraAtFullVisit_ = 0;
    uint16_t cameraMask_ = kCameraFlagDefault;
    // The last walk's draws: a stretch of the last pass's list of nodes
    // that sent.
    uint32_t replayEpoch_ = 0;
    mutable std::vector<Node*> children_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float positionZ_ = 0;
    float rotation_ = 0, rotationX_ = 0;
    uint32_t visitedIn_ = 0;  // the epoch of its last visit
    bool effectAtFullVisit_ = false;  // whether the walk began inside an effect
    bool drawnAsEffect_ = false;
    bool batchesEffects_ = false;
    bool worldFlat_ = false;  // visitWorld_ is 2D only
    bool visitParentKept_ = false;  // visitParent_ holds the last matrix handed in
    mutable bool localFlat_ = false;  // localTransform_ holds a 2D matrix
    mutable bool childrenDirty_ = false;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    uint32_t replayFirst_ = 0, replayCount_ = 0;
    uint32_t orderOfArrival_ = 0;
    int localZOrder_ = 0;
    int tag_ = -1;
    mutable uint32_t childrenVersion_ = 0;  // changes when the children list does

    // The node's running actions in starting order (kept by the manager).
    ActionEntry *actionsHead_ = nullptr, *actionsTail_ = nullptr;
    void* userData_ = nullptr;
    std::string name_;

    mutable Mat4 localTransform_;
    // The last parent transform seen by a visit and the product with it; a
    // node at rest under a parent at rest multiplies nothing.
    Mat4 visitParent_, visitWorld_;
};

}  // namespace engine
