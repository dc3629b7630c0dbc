#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/AimPath.h"
#include "board/GridGeometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}
class BubbleNode;
class LineBall;
class PopCell;
class TimedCalls;
class WinLayer;

/// The guides offered the first time something happens in play.
enum GUIDE_TYPE { GUIDE_POWER_BOMB = 0, GUIDE_MOVE = 1 };

/// The board of a running level: the hub of the in-level game logic. It owns
/// nothing but its lists; the nodes it names are children somewhere in the
/// level's tree and are only referenced here.
class BubbleClear : public engine::Layer {
public:
    ENGINE_NODE_TYPE(BubbleClear)

    static BubbleClear* createWithLevel(int level);
    bool initWithLevel(int level);
    ~BubbleClear() override;
    void onEnter() override;
    void update(float dt) override;

    // --- set-up -------------------------------------------------------------
    void initMap();
    void initActor();
    void initEffects();
    void setDeadPop();
    void winLayer();
    void moveCarmera();
    void updateWaiting(float dt);
    void initUI();
    void doGuide();

    // --- grid geometry ---------------------------------------------------------
    engine::Vec2 getPositionWithBubbleNode(int row, int col) const;
    engine::Vec2 getPositionWithCoordinate(int row, int col) const;
    static float getdistanceWithPosition(engine::Vec2 a, engine::Vec2 b);
    std::vector<PopCell*> getNear6Pop(PopCell* cell) const;
    std::vector<PopCell*> getNear6Pop(engine::Vec2 slot) const;
    std::vector<engine::Vec2> getNear6Vec(PopCell* cell) const;
    std::vector<PopCell*> getNear18Pop(PopCell* cell) const;
    void autoMove();
    void setWaitAnimation();

    // --- aiming ------------------------------------------------------------------
    bool getTheShootAngle(engine::Vec2 touch, engine::Vec2 ball) const;
    engine::Vec2 getTheShootDirection(engine::Vec2 touch, engine::Vec2 ball);
    /// The landing slot as (row, column).
    engine::Vec2 getMarkPoint(engine::Vec2 touch, engine::Vec2 ball, bool forShot);
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    /// The shot's flight from the launcher along the path.
    void shootStart(engine::Vec2 touch, engine::Vec2 ball);
    /// The top of the aiming line's stencil in board coordinates.
    float getAimStencilTop() const { return aimStencilTop; }

    // --- launcher and turn -----------------------------------------------------
    PopCell* randomCell();
    void updateOverAtion(float dt);
    void setOverTime(float t) { if (t > overTime) overTime = t; }
    /// Puts a fresh aiming line of the current bubble's kind in the clip.
    void replaceLineBall();

    /// The grid as the aiming search sees it.
    void fillAimGrid(AimGrid& out) const;
    GridGeometry geometry() const { return GridGeometry::current(); }

    // --- Shot, match, drop, turn and outcome ------------------------------------
    /// The landing step: the shot becomes a grid cell and the board resolves it.
    void shootLanding();
    void doShootShakeAction(PopCell* landed);
    void matchBubbleToClear(PopCell* cell);
    void clearBubbles(PopCell* landed);
    void matchBubbleRemoveOrder(PopCell* cell);
    void matchClearNumber(PopCell* cell);
    void cleanNoMatch3();
    void changeColorMatch();
    /// The praise class of a burst of this many marked cells.
    static int praiseLevelFor(int marked);
    /// Bursts one cell of a match group by what it carries: a bird is freed,
    /// a spirit released, a double layer peeled (the cell stays).
    void burstGroupCell(PopCell* cell);
    /// Empties the cell's slot if it still holds that cell.
    void emptySlot(PopCell* cell);
    void clearVisited();
    int countMarked() const;

    void findBubbleToDrop();
    void markHanging(PopCell* cell);

    bool endTurn();
    void overAction();
    bool haveCellType(PopCell* cell);
    void changeBallUI();
    /// The swap of current and next bubble (touch ended on the box or the
    /// moves button); false when refused.
    bool swapBubbles();
    /// The swap itself, with no check: the two bubbles jump to each other's
    /// place and input waits for the landing.
    void exchangeLauncherBubbles();
    /// Counts the birds still in the grid into collected (bird goal only).
    void recountBirds(bool clearMarks);
    void winByClearing();
    void winByFalling();
    void startWin(TimedCalls* bursts);
    void winAction();
    void colouredRibbon(engine::Vec2 origin, double angleA, double angleB, int maxSpeed, int minSpeed, int count);
    void updateWin(float dt);
    void bonusBurst(PopCell* bubble);
    void openOutOfMoves();
    /// Where the level's dialogs go: the host layer (the board itself when
    /// it runs on its own, in tests and benchmarks).
    engine::Node* dialogParent();
    /// The goal check a turntable asks for one second after it turned.
    void turntableGoalCheck();
    /// The bonus bubble's launch angle for the steps left.
    static double bonusAngle(int movesLeft);
    /// Points of one burst now.
    int32_t burstPoints() const { return (chainLevel + 1) * 10; }
    void addScore(int32_t points);

    // Calls into the specials and the display; each does the least its
    // caller needs until those behaviours are built.
    void findCloud(PopCell* cell);
    void doCloud(PopCell* cell);
    void findIce(PopCell* cell);
    void doIce(PopCell* cell);
    void findEgg(PopCell* cell);
    void getMissilePlace(PopCell* cell);
    void findVine(engine::Vec2 slot);
    void findBomb(engine::Vec2 slot);
    void findPinecone(PopCell* cell);
    void findSpiritHouse(PopCell* cell);
    void findBaoZhu(PopCell* cell);
    void findRadical(PopCell* cell);
    void doSuperBomb(PopCell* cell);
    void doVine(PopCell* cell);
    void doTransparent(engine::Vec2 from, engine::Vec2 to);
    void RemoveBirds(PopCell* cell);
    void doSpirit(PopCell* cell);
    void doBat(PopCell* cell);
    void turntableAction(PopCell* cell);
    void waterN();
    void colouredFruit();
    void addGoodUI();
    void setTemperture(int combo);
    void updateProgress();
    void fireWork();
    void backingPropShowUI(bool freeBomb);
    void doGuideFirstTime(GUIDE_TYPE type);
    /// Guide pages on screen now; while one is up no other first-time guide opens.
    int32_t guidesOpen = 0;
    /// The swap guide closed: the launcher's bubbles trade places.
    void swapAfterGuide();
    /// A booster guide closed: three of slot's booster (0 colour ball, 1
    /// bomb, 2 vine) are granted and one is loaded.
    void giveGuideBooster(int slot);

    // --- heads-up display and obstacles -------------------------------------------
    /// Creates the combo thermometer and the free-bomb armature.
    void Thermometer();
    /// Sets off a special reached by an explosion or the shot: an iced one
    /// loses its ice first.
    void doAction(PopCell* cell);
    /// A bomb's blast of radius one.
    void doBomb(PopCell* cell);
    /// Breaks an egg next to the shot.
    void doEgg(PopCell* cell);
    /// The prop counts changed (a reward or a purchase): the slots show them anew.
    void colorChange();
    void bombChange();
    void vineChange();
    /// The three prop slots of the bottom bar.
    void buildPropSlots();
    /// Shows the owned count of prop slot i (0 colour ball, 1 bomb, 2 vine).
    void showPropCount(int i);
    // --- boosters ------------------------------------------------------------------
    /// A release on booster slot i (0 colour ball, 1 bomb, 2 vine): arms the
    /// booster, or offers to buy it when none is left.
    void onPropSlot(int slot);
    /// The bottom bar while a booster is armed; pays for the armed booster.
    void usingPropShowUI();
    /// Leaving the level with a booster armed and not fired gives it back.
    void onExit() override;
    void refundArmedProp();
    /// Counts the daily task of the booster just fired ("color", "bomb", "vine").
    void countPropUse(const char* booster);
    /// Shows slot i's owned count as a number, "0" included.
    void showPropNumber(int i);
    /// The armed booster has left the launcher: it stays spent from now on.
    bool propFired = false;
    /// Where star mark i (0..2) sits on the top bar.
    engine::Vec2 starMarkPosition(int i) const;
    /// The word picture and sound of a praise level; none for 0.
    static const char* praiseWord(int level);
    static const char* praiseSound(int level);
    /// The prop count label's text.
    static std::string propCountText(int owned);

    engine::Node* progressBar = nullptr;
    engine::Node* progressFrame = nullptr;
    std::array<engine::Node*, 3> starMarks{};
    std::array<engine::Node*, 3> propHolders{};
    std::array<engine::Node*, 3> propButtons{};
    std::array<engine::Node*, 3> propHalos{};
    std::array<engine::Node*, 3> propLabels{};
    std::array<engine::Node*, 3> propLocks{};
    engine::Node* propCancelButton = nullptr;
    engine::Node* settingsButton = nullptr;
    engine::Node* temperatureBadge = nullptr;
    /// The thermometer's state shown now (the last value set, 0..5).
    int32_t temperature = 0;

    // --- active and roaming specials --------------------------------------------------
    /// What reaches a cell: each decides between setting it off and bursting it.
    enum class Reach { Bomb, SuperBomb, MissileRow, MissileDiagonal, RadialLine, VineRow, Firework };
    /// Whether this effect sets the cell off (doAction) rather than bursting it.
    static bool setsOff(Reach by, const PopCell* cell);
    void doMissile(PopCell* cell);
    void doRadical(PopCell* cell);
    void doPinecone(PopCell* cell, char colour, bool burst);
    void doSpiritHouse(PopCell* cell, char colour);
    void doBaozhu(PopCell* cell);
    /// The figure of eight a house spirit flies around p.
    engine::Action* bezier8Moving(engine::Vec2 p);
    /// The host layer's shake under an explosion.
    void doLayerShake();
    /// A plain cell an effect reached: the bird is freed and the cell
    /// bursts, or the spirit is released; nothing when it is being cleared.
    void freeOrBurst(PopCell* cell, bool silent);
    /// The direction a pinecone's fruit points, in engine degrees, for the
    /// cell's offset from the pinecone.
    static float fruitAngle(float dx, float dy);
    /// The slots of a special's line from the one after (row, col) to the
    /// grid's edge, in the order it walks them.
    static std::vector<GridSlot> lineSlots(int row, int col, char direction);
    /// Whether the cell is on screen (its on-screen y at most H).
    bool onScreen(const PopCell* cell) const;
    /// The spirit of a released cell chooses its target and flies.
    void spiritFlight(PopCell* cell);
    /// Fireworks sent so far (tags of their nodes).
    int32_t fireworkCount = 0;

    // --- record ------------------------------------------------------------------
    int32_t levelNumber = 0;
    int32_t goalType = 0;
    int32_t target = 0;
    int32_t collected = 0;
    int32_t movesLeft = 0;
    int32_t score = 0;
    int32_t chainLevel = 0;
    int32_t comboCount = 0;
    std::array<int32_t, 3> starScores{0, 0, 0};
    int32_t starsEarned = 0;
    int32_t praiseLevel = 0;
    int32_t rowCount = 0;
    float overTime = 0;
    bool turnRunning = false;
    bool clearedThisTurn = false;
    bool won = false;
    bool inputEnabled = false;
    bool launcherReady = false;
    bool touchDown = false;
    bool shotFired = false;
    bool colourBallShot = false;
    bool colourPropArmed = false;
    bool bombPropArmed = false;
    bool vinePropArmed = false;
    bool colourChangePending = false;
    bool dropHeld = false;
    bool turntableBusy = false;
    bool videoContinueUsed = false;
    bool presetMode = false;
    std::vector<char> presetSequence;
    std::vector<engine::Vec2> changedCells;
    std::vector<engine::Node*> homingNodes;
    int32_t matchCount = 0;
    std::array<char, 6> colourPresent{};
    std::array<int32_t, 6> colourWeight{1, 1, 1, 1, 1, 1};
    char lastDrawnColour = '0';
    std::array<bool, 12> waterTaken{};
    engine::Vec2 touchBegan;
    PopCell* currentBubble = nullptr;
    PopCell* nextBubble = nullptr;
    PopCell* savedBubble = nullptr;
    BubbleNode* cellLayer = nullptr;
    LineBall* lineBall = nullptr;
    engine::Node* aimClip = nullptr;
    PopCell* aimMarker = nullptr;
    PopCell* landingMarker = nullptr;
    engine::Node* touchMarker = nullptr;
    engine::Node* actor = nullptr;
    engine::Node* fountain = nullptr;
    engine::Node* flashLayer = nullptr;
    engine::Node* thermometer = nullptr;
    engine::Node* rewardArmature = nullptr;
    engine::Node* progressLabel = nullptr;
    engine::Node* movesLabel = nullptr;
    engine::Node* scoreText = nullptr;
    engine::Node* goalIcon = nullptr;
    std::array<engine::Node*, 12> waterSprites{};
    engine::Node* topBar = nullptr;
    engine::Node* bottomBar = nullptr;
    engine::Node* hudPanel = nullptr;
    engine::Node* movesButton = nullptr;
    engine::Node* nextBox = nullptr;
    WinLayer* winDialog = nullptr;

private:
    void setAimStencil(float top);
    void showMovesLeft();
    float aimStencilTop = 0;
    engine::Node* aimStencil = nullptr;
};
