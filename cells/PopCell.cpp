/*
 * Builds a bubble cell from pictures, skeletons, particles and armatures, and skips drawing it
 * while its layer hides it. A create call runs init, then initWithType, which lets buildKind
 * choose the body and the flags from a one-character code. The overload with a list of specials
 * then lays each one over that body through applySpecial, and room for effects is reserved last.
 * Sizes and positions come from the visible width, of which a cell takes a twelfth. The flags and
 * child pointers set here are what later steps such as doVine and radialTurn work on.
 */
#include "cells/PopCell.h"

#include <cstdlib>
#include <cstring>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"

namespace {

// The pattern must hold exactly one %c. The result is cut at 63 characters, so a longer content
// path would lose its end.
std::string format(const char* pattern, char c) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, c);
    return buffer;
}

float visibleWidth() { return engine::Director::getInstance().getVisibleSize().width; }

/// The endless turn and pulse of a booster bubble's background.
engine::Action* boosterPulse() {
    // Both halves last two seconds, so turn and pulse repeat in step. The scales are absolute:
    // they replace the size addPicture gave the background, while the turn adds 270 degrees each
    // round.
    return engine::RepeatForever::create(engine::Spawn::create(
        {engine::RotateBy::create(2.f, 270.f),
         engine::Sequence::create({engine::ScaleTo::create(1.f, 0.6f), engine::ScaleTo::create(1.f, 0.7f)})}));
}

int currentLevel() {
    BubbleClear* board = AnimationPool::getInstance()->board;
    // With no board in the pool the cell counts as level 1, so it can still be built and gets the
    // first font.
    return board ? board->levelNumber : 1;
}

}  // namespace

bool PopCell::isMissileCode(char k) {
    // strchr also finds the terminator of its string, so without the second test a zero code would
    // pass as a missile.
    return std::strchr("GHIJghij", k) != nullptr && k != '\0';
}

const char* PopCell::scoreFontName(int level) {
    static const char* const kFonts[] = {"zi", "hong", "lan", "huang", "lv", "zi", "huang"};
    // Forty levels share a font: level 40 gives 39 / 40 = 0 and level 41 gives 40 / 40 = 1. From
    // level 241 on the last entry holds, and the clamps keep levels below 1 or beyond the table
    // inside it.
    int index = (level - 1) / 40;
    if (index < 0) index = 0;
    if (index > 6) index = 6;
    return kFonts[index];
}

PopCell* PopCell::createWithType(char kind, int row, int col) {
    return engine::createWith(new PopCell(), [&](PopCell& cell) {
        if (!cell.init()) return false;
        // Sets the size, the pictures and the grid position; it needs the node that init has just
        // set up.
        cell.initWithType(kind, row, col);
        cell.reserveRoomForEffects();
        return true;
    });
}

PopCell* PopCell::createWithType(char kind, int row, int col, std::vector<std::string>& specials) {
    return engine::createWith(new PopCell(), [&](PopCell& cell) {
        if (!cell.init()) return false;
        cell.initWithType(kind, row, col, specials);
        cell.reserveRoomForEffects();
        return true;
    });
}

// Reads the number of children at the moment of the call, so it has to run after the pictures and
// specials have been added.
void PopCell::reserveRoomForEffects() {
    // An idle or a burst effect joins the cell's pictures now and then.
    reserveChildren(getChildrenCount() + 2);
}

void PopCell::visit(engine::Renderer& renderer, const engine::Mat4& parentTransform, uint16_t cameraFlag) {
    const BubbleNode* layer = BubbleNode::inVisit();
    if (layer && getParent() == layer && layer->hidesCell(*this, renderer, parentTransform)) {
        // Left out while it moves (a fall, the ripple, a scroll). Once it
        // has kept still for two frames, one whole visit, which draws
        // nothing, lets the walk pass over it with no call at all for as
        // long as it rests. One still frame is not enough: a move that
        // replaces another (the scroll that follows a hanging check) leaves
        // the layer still for a frame, and a whole visit of every hidden
        // cell of a deep board then would be spent on cells that move on.
        // Nor is a cell the landing's ripple has just taken still, however
        // it stands in the landing's frame: it moves from the next one on.
        const uint32_t under = layer->stampOfView(parentTransform);
        // The coordinates are compared exactly, so the smallest shift counts as a move. A stamp of
        // 0 never counts as still.
        const engine::Vec2& at = getPosition();
        const bool still =
            !rippling && under != 0 && under == hiddenUnder_ && at.x == hiddenAt_.x && at.y == hiddenAt_.y;
        hiddenUnder_ = under;
        hiddenAt_ = at;
        if (!still) {
            hiddenStillFrames_ = 0;
            return;
        }
        // The first hidden visit only records stamp and position, the second finds them unchanged
        // and raises the counter to 1, and the third may go on to the whole visit.
        if (hiddenStillFrames_ < 1) {
            ++hiddenStillFrames_;
            return;
        }
        // When the layer refuses, the counter stays at 1, so a cell that goes on resting asks
        // again at its next visit.
        if (!layer->takeWholeVisit()) return;
    } else {
        // Clearing the stamp makes the next hidden visit count as a move, so a cell that was in
        // sight has to prove its stillness from the start.
        hiddenUnder_ = 0;
        hiddenStillFrames_ = 0;
    }
    engine::Node::visit(renderer, parentTransform, cameraFlag);
}

engine::Vec2 PopCell::centre() const {
    // Half of the cell size set in initWithType: a visible width of 720 gives a cell of 60 and a
    // centre of 30, 30. It does not read the content size.
    float half = visibleWidth() / 24.f;
    return {half, half};
}

// With sizeToCell false the picture keeps its own scale, and the caller sets another if it needs
// one. The picture is returned so that it can be stored in its field in the same statement.
engine::Node* PopCell::addPicture(engine::Node* picture, int z, bool sizeToCell) {
    picture->setPosition(centre());
    if (sizeToCell) AnimationPool::sizeCircleTo(picture);
    addChild(picture, z);
    return picture;
}

bool PopCell::initWithType(char code, int r, int c) {
    birdSkeleton = nullptr;
    float d = visibleWidth() / 12.f;
    setContentSize({d, d});
    setAnchorPoint({0.5f, 0.5f});
    // Must stand before buildKind, which replaces the kind of a bird; set afterwards, it would
    // undo that.
    kind = code;
    buildKind(code);
    row = r;
    col = c;

    // The label is made hidden with every cell, in the font of the level being played when the
    // cell is built; a later change of level does not restyle it.
    scoreLabel = CellArt::bitmapLabel("10", std::string("fonts/") + scoreFontName(currentLevel()) + ".fnt");
    scoreLabel->setPosition(centre());
    scoreLabel->setVisible(false);
    scoreLabel->setScale(0.3f);
    addChild(scoreLabel, 200);
    return true;
}

// The code groups are tested before the single characters, and the first match wins. Whatever
// matches nothing falls to the last branch, which builds the picture name from the code itself.
void PopCell::buildKind(char code) {
    float w = visibleWidth();
    if (isColourCode(code)) {
        bodySprite = addPicture(CellArt::frameSprite(format("PopColor%c.png", code)), 2, true);
        isColour = true;
    } else if (isBirdCode(code)) {
        bodySprite = addPicture(CellArt::frameSprite("qipao.png"), 2, true);
        birdSkeleton = CellArt::skeleton(format("Animations/niao%c/skeleton.json", code),
                                         format("Animations/niao%c/skeleton.atlas", code), 1.f);
        // Scales by cell size over 250: a cell of 60 gives 0.24.
        birdSkeleton->setScale((w / 12.f) / 250.f);
        birdSkeleton->setPosition({w / 24.f, w / 24.f - 5.f});
        addChild(birdSkeleton, 1);
        CellArt::playSkeleton(birdSkeleton, 0, "daiji", true);
        engine::Node* bird = birdSkeleton;
        // Every ten seconds the bird plays one movement and returns to its idle loop. The action
        // runs on the cell and holds a plain pointer, so the skeleton has to stay alive as long as
        // the action runs.
        runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::DelayTime::create(10.f), engine::CallFunc::create([bird] {
                 CellArt::mixSkeleton(bird, "daiji", "dongyixia", 0.2f);
                 CellArt::playSkeleton(bird, 0, "dongyixia", false);
                 CellArt::queueSkeleton(bird, 0, "daiji", true, 1.8f);
             })})));
        // From here on kind is no longer the level file's character; code that needs that one must
        // use the code passed in, as applySpecial does.
        kind = static_cast<int8_t>(code - 16);
        isBird = true;
    } else if (isMissileCode(code)) {
        missileShell = addPicture(CellArt::frameSprite("qipao.png"), 3, true);
        bodySprite = addPicture(CellArt::frameSprite("mogu.png"), 2, true);
        // Multiplies the scale that addPicture has just fitted, so the body ends at 80 percent of
        // the fitted size inside its shell.
        bodySprite->setScale(bodySprite->getScale() * 0.8f);
        flameParticle = CellArt::particle("Plists/huoyan.plist");
        flameParticle->setPosition(centre());
        flameParticle->setScaleY(-1.f);
        flameParticle->setVisible(false);
        addChild(flameParticle, 1);
        isMissile = true;
        isSpecial = true;
        // Turns the whole cell, so shell, flame and score label turn with it. The missile codes
        // without a case stay upright.
        switch (code) {
            case 'G': setRotation(-90.f); break;
            case 'H': setRotation(-30.f); break;
            case 'g': setRotation(90.f); break;
            case 'h': setRotation(30.f); break;
            default: break;
        }
    } else if (isRadialCode(code)) {
        bodySprite = addPicture(CellArt::frameSprite("radial.png"), 2, true);
        flameParticle = CellArt::particle("Plists/huoyan.plist");
        flameParticle->setPosition(centre());
        flameParticle->setScaleY(-1.f);
        flameParticle->setVisible(false);
        addChild(flameParticle, 1);
        isRadial = true;
        isSpecial = true;
        // Only the body turns here, not the cell. The angles have to agree with angleOf in the
        // rocket code, which radialTurn applies to this same sprite; 'a' takes the default, -90.
        switch (code) {
            case '7': bodySprite->setRotation(90.f); break;
            case '8': bodySprite->setRotation(30.f); break;
            case '9': bodySprite->setRotation(-30.f); break;
            default: bodySprite->setRotation(-90.f); break;
        }
    } else if (code == 'S') {
        bodySprite = addPicture(CellArt::frameSprite("spider.png"), 2, false);
        bodySprite->setScale(1.25f);
    } else if (code == '!') {
        bodySprite = addPicture(CellArt::frameSprite("Bomb.png"), 2, true);
        bombBack = addPicture(CellArt::frameSprite("BombBg.png"), 1, true);
        bombBack->runAction(boosterPulse());
        isSpecial = true;
    } else if (code == 'T') {
        vineArmatureA = CellArt::armature("tentiaozhankai");
        vineArmatureB = CellArt::armature("tentiaozhankai");
        // Both stay hidden until PopCell::doVine shows them, mirrors the first and plays them.
        for (engine::Node* vine : {vineArmatureA, vineArmatureB}) {
            vine->setPosition(centre());
            vine->setVisible(false);
            addChild(vine, 100);
        }
        bodySprite = addPicture(CellArt::frameSprite(format("PopColor%c.png", code)), 2, true);
        isSpecial = true;
    } else if (code == 't') {
        bodySprite = addPicture(CellArt::frameSprite("Vine.png"), 2, true);
        engine::Node* back = addPicture(CellArt::frameSprite("VineBg.png"), 1, true);
        back->runAction(boosterPulse());
        vineArmatureA = CellArt::armature("tentiaozhankai");
        vineArmatureB = CellArt::armature("tentiaozhankai");
        for (engine::Node* vine : {vineArmatureA, vineArmatureB}) {
            vine->setPosition(centre());
            addChild(vine, 100);
        }
        isSpecial = true;
    } else if (code == 'Z') {
        bodySprite = addPicture(CellArt::frameSprite("colorBall.png"), 2, true);
        colourBallBack = addPicture(CellArt::frameSprite("colorBallBg.png"), 1, true);
        colourBallBack->runAction(boosterPulse());
        colourBallArmature = CellArt::armature("caiseqiu");
        colourBallArmature->setPosition(centre());
        colourBallArmature->setVisible(false);
        addChild(colourBallArmature, 100);
    } else if (code == 'M') {
        bodySprite = addPicture(CellArt::frameSprite("miaozhun.png"), 2, true);
        // Hides the cell itself and not just its body, so its children stay out of sight too until
        // the cell is made visible.
        setVisible(false);
    } else {
        // Every other code, the specials with behaviour elsewhere included,
        // shows its own picture.
        bodySprite = addPicture(CellArt::frameSprite(format("PopColor%c.png", code)), 2, true);
        if (code == 'K' || code == 'b' || code == 'w') isSpecial = true;
    }
}

bool PopCell::initWithType(char code, int r, int c, std::vector<std::string>& specials) {
    if (!initWithType(code, r, c)) return false;
    // The body must exist by now, because a spirit changes its picture. Specials are applied in
    // list order, and a name applySpecial does not know changes nothing.
    for (const std::string& special : specials) applySpecial(special, code);
    return true;
}

void PopCell::applySpecial(const std::string& special, char code) {
    float w = visibleWidth();
    float cell = w / 12.f;
    if (special == "cloud") {
        cloudSprite = CellArt::frameSprite("PopColorL.png");
        cloudSprite->setPosition(centre());
        float width = cloudSprite->getContentSize().width;
        // The test avoids a division by zero for a picture without width, such as an empty
        // placeholder. A cell of 60 and a picture 100 wide give 60 / 100 * 1.2 = 0.72.
        if (width > 0) cloudSprite->setScale(cell / width * 1.2f);
        addChild(cloudSprite, 2000);
        cloudArmature = CellArt::armature("zhadanbaoza_baiyun");
        cloudArmature->setPosition(centre());
        cloudArmature->setScale(0.5f);
        cloudArmature->setVisible(false);
        addChild(cloudArmature, 2000);
        hasCloud = true;
    } else if (special == "nail") {
        nailSprite = addPicture(CellArt::frameSprite("obs_nail.png"), 1000, false);
        hasNail = true;
    } else if (special == "ice") {
        iceSprite = addPicture(CellArt::frameSprite("obs_ice.png"), 200, false);
        // A cell of 60 gives 60 / 50 * 2.2 / 2.4 = 1.1.
        iceSprite->setScale(cell / 50.f * 2.2f / 2.4f);
        hasIce = true;
    } else if (special == "spirit") {
        spiritSprite = CellArt::frameSprite("JL_qiu.png");
        spiritSprite->setPosition(centre());
        addChild(spiritSprite, 10, 778);
        // The level file's character, also for a bird whose kind became its colour.
        if (bodySprite) CellArt::setSpriteFrame(bodySprite, format("JL_P%c.png", code));
        hasSpirit = true;
    } else if (special.size() > 5 && special.compare(0, 6, "double") == 0) {
        // Reads the number behind the prefix: "double2" gives 2, the layer character '2' and the
        // picture "s2.png". A bare "double" gives 0. The number must be a single digit, since it
        // is added to '0' to make one character.
        int n = std::atoi(special.c_str() + 6);
        doubleLayer = static_cast<char>('0' + n);
        doubleSprite = addPicture(CellArt::frameSprite(format("s%c.png", doubleLayer)), 10, true);
        hasDouble = true;
    } else if (special == "bat") {
        batSprite = CellArt::frameSprite("bat.png");
        // Sits a little above the centre: in a cell of 60 at x 30 and y 30 + 9 = 39.
        batSprite->setPosition({w / 24.f, w / 24.f + 0.15f * cell});
        AnimationPool::sizeCircleTo(batSprite);
        addChild(batSprite, 1000, 778);
        hasBat = true;
    }
}

// Lists the flags that are set, in the fixed order of the calls below. The list is kept by hand,
// so a new flag shows up only once it has its own line. The names are string literals and stay
// valid after the cell is gone.
std::vector<const char*> PopCell::setFlagNames() const {
    std::vector<const char*> names;
    auto add = [&](bool flag, const char* name) {
        if (flag) names.push_back(name);
    };
    add(isBird, "isBird");
    add(isMissile, "isMissile");
    add(isColour, "isColour");
    add(isCleared, "isCleared");
    add(hasCloud, "hasCloud");
    add(hanging, "hanging");
    add(visited, "visited");
    add(inMatch, "inMatch");
    add(hasBurstEffect, "hasBurstEffect");
    add(targeted, "targeted");
    add(isSpecial, "isSpecial");
    add(rippling, "rippling");
    add(isRadial, "isRadial");
    add(hasNail, "hasNail");
    add(hasIce, "hasIce");
    add(hasSpirit, "hasSpirit");
    add(hasBat, "hasBat");
    add(iceBreaking, "iceBreaking");
    add(iceWaiting, "iceWaiting");
    add(spiritWaiting, "spiritWaiting");
    add(popWaiting, "popWaiting");
    add(nailWaiting, "nailWaiting");
    add(eggWaiting, "eggWaiting");
    add(changed, "changed");
    add(hasDouble, "hasDouble");
    add(doubleBreaking, "doubleBreaking");
    add(radialWaiting, "radialWaiting");
    add(batWaiting, "batWaiting");
    add(batFlying, "batFlying");
    return names;
}
