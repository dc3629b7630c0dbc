#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class Animations;

/// One bubble: a cell of the board's grid, a launcher bubble or a booster
/// bubble. Its kind is the level file's one-character code; row and column
/// are -1 outside the grid. Picture fields are plain references to children
/// (the node owns them); none when the kind has no such picture.
class PopCell : public engine::Node {
public:
    ENGINE_NODE_TYPE(PopCell)

    static PopCell* createWithType(char kind, int row, int col);
    static PopCell* createWithType(char kind, int row, int col, std::vector<std::string>& specials);

    virtual bool initWithType(char kind, int row, int col);
    virtual bool initWithType(char kind, int row, int col, std::vector<std::string>& specials);
    ~PopCell() override = default;
    /// A cell of the board's layer that cannot show in the view is left
    /// out of the visit (BubbleNode::hidesCell); every other is drawn.
    void visit(engine::Renderer& renderer, const engine::Mat4& parentTransform, uint16_t cameraFlag) override;

    void setHanging(bool hanging) { this->hanging = hanging; }
    /// Ends the cell's part in the ripple under way.
    void stopRipple() {
        rippling = false;
        ++rippleStops_;
    }
    /// How many ripples of single cells were stopped so far: a ripple that
    /// saw none since it began knows all its cells still ripple.
    static uint32_t rippleStops() { return rippleStops_; }
    void showObstacle() {}

    // Idle ("wait") effects, started and stopped by the board's visibility
    // test and its idle timer.
    void doSpiritWait();
    void hideSpiritWait();
    void doPopWait();
    void hidePopWait();
    void doNailWait();
    void hideNailWait();
    void doRadialWait();
    void hideRadialWait();
    void doIceWait();
    void doDanWait();
    void doBatWait();
    void doSpider(int mode);
    // --- obstacle routines and the idle effects' ends ---------------------------
    void removeNail();
    void removeEgg();
    void hideBatWait();
    /// Recounts the water of the water goal after a cell changed.
    static void waterNumber();
    /// A bomb's own burst.
    void doBomb();
    /// A bursting cell gives back the idle effects it holds.
    void endIdleEffects();
    /// A stone's shattering when it bursts.
    void stoneBurst();
    /// The pooled effect attached under this tag, if any.
    Animations* attachedEffect(int tag) const;

    // --- Bursting and obstacles reached by a burst -----------------------------
    /// Burst with sound: scores once (the isCleared lock), then leaves.
    void clearBubble();
    /// Burst without sound; scores like clearBubble.
    void noVoiceClear();
    /// Peels the double layer: the cell stays, scoring like a burst.
    void removeDouble();
    void removeCloud();
    void removeIce();
    /// A chameleon takes a colour once.
    void doChange(char colour);
    void radialTurn();

    // --- active specials' own pictures ---------------------------------------------
    void doSuperBomb();
    void doVine();
    void doBaoZhu();
    void doSpiritHouse();
    void doPineconeByAction(bool burst, char colour);
    void radialAction();
    void doBatFly();
    void endBatFly();
    void doBatEscape();
    /// Turns the cell into a colour bubble of that colour (pinecone paint).
    void takeColour(char colour);
    /// The score pop-up of one burst, and its points to the board.
    void scoreBurst();
    /// Where a pooled effect sits in the pool's list (-1 when not listed).
    static int poolSlotOf(const Animations* effect);

    /// The names of the flags that are set, spelled as the fields.
    std::vector<const char*> setFlagNames() const;

    // --- kind table ---------------------------------------------------------
    static bool isColourCode(char k) { return k >= '1' && k <= '6'; }
    static bool isBirdCode(char k) { return k >= 'A' && k <= 'F'; }
    static bool isMissileCode(char k);
    static bool isRadialCode(char k) { return k == '7' || k == '8' || k == '9' || k == 'a'; }
    /// The font of the score pop-up for a level: one per map section.
    static const char* scoreFontName(int level);

    // --- record ---------------------------------------------------------------
    /// Set while the landing's ripple moves the cell; a cell that takes
    /// moves of its own ends its part with stopRipple.
    bool rippling = false;
    int8_t kind = '0';
    int32_t row = -1;
    int32_t col = -1;
    bool isBird = false;
    bool isMissile = false;
    engine::Node* bodySprite = nullptr;
    engine::Node* cloudSprite = nullptr;
    bool isColour = false;
    bool isCleared = false;
    bool hasCloud = false;
    bool hanging = false;
    bool visited = false;
    bool inMatch = false;
    bool hasBurstEffect = false;
    bool targeted = false;
    bool isSpecial = false;
    engine::Node* nailSprite = nullptr;
    engine::Node* spiritSprite = nullptr;
    engine::Node* iceSprite = nullptr;
    engine::Node* doubleSprite = nullptr;
    engine::Node* batSprite = nullptr;
    engine::Node* colourBallBack = nullptr;
    engine::Node* scoreLabel = nullptr;
    engine::Node* burstStars = nullptr;
    engine::Node* burstTrail = nullptr;
    engine::Node* flameParticle = nullptr;
    engine::Node* birdSkeleton = nullptr;
    engine::Node* colourBallArmature = nullptr;
    bool isRadial = false;
    engine::Node* bombBack = nullptr;
    engine::Node* cloudArmature = nullptr;
    engine::Node* vineArmatureA = nullptr;
    engine::Node* vineArmatureB = nullptr;
    engine::Node* missileShell = nullptr;
    int32_t effectSlot = 0;
    bool hasNail = false;
    bool hasIce = false;
    bool hasSpirit = false;
    bool hasBat = false;
    char doubleLayer = '?';
    char matchColour = '?';
    bool iceBreaking = false;
    bool iceWaiting = false;
    bool spiritWaiting = false;
    bool popWaiting = false;
    bool nailWaiting = false;
    bool eggWaiting = false;
    bool changed = false;
    bool hasDouble = false;
    bool doubleBreaking = false;
    bool radialWaiting = false;
    bool batWaiting = false;
    bool batFlying = false;

private:
    static inline uint32_t rippleStops_ = 0;
    // The short idles' timers, made once and run again each time: an idle
    // that comes back every few seconds allocates nothing.
    engine::RefPtr<engine::Action> iceWaitTimer_, eggWaitTimer_;
    // Where the cell was when it was last left out of a visit, and under
    // which transform of its layer (0: not left out last time); the frames
    // in a row it has been left out there since (at most 1 is counted).
    engine::Vec2 hiddenAt_;
    uint32_t hiddenUnder_ = 0;
    uint8_t hiddenStillFrames_ = 0;
    engine::Node* addPicture(engine::Node* picture, int z, bool sizeToCell);
    void reserveRoomForEffects();
    void buildKind(char code);
    void applySpecial(const std::string& special, char code);
    engine::Vec2 centre() const;
};
