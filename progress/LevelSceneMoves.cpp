// Moving between map sections: a pull past the top or the bottom edge shows
// a loader and preloads the neighbouring section's pictures, then the two
// sections slide past each other and the old one goes with its pictures.
#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressTimer.h"
#include "progress/LevelScene.h"
#include "progress/LevelSceneParts.h"
#include "progress/Levels.h"
#include "progress/LevelsButton.h"
#include "progress/MapImages.h"
#include "progress/MapSection.h"
#include "progress/StoreKeys.h"

using namespace MapParts;

namespace {

// Returns null for a missing section, one of another type, or one without a layout, so callers
// have to check the result. The tag depends on the section's number as well as on k.
engine::Node* cloudOf(engine::Node* section, int k) {
    auto* map = dynamic_cast<MapSection*>(section);
    if (!map || !map->getLayout()) return nullptr;
    return map->getLayout()->getChildByTag(MapSection::cloudTag(map->getNumber(), k));
}

// Clamping comes before the cast because a plain cast to eight bits wraps: 300 would become 44,
// nearly transparent instead of opaque.
void fade(engine::Node* node, int opacity) {
    if (node) node->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0, 255)));
}

void setCloudsVisible(engine::Node* section, int first, int last, bool visible) {
    for (int k = first; k <= last; ++k) {
        if (engine::Node* cloud = cloudOf(section, k)) cloud->setVisible(visible);
    }
}

/// The clouds at the edge a section leaves by part to the sides and fade.
void partClouds(engine::Node* section, int left, int right, float width) {
    // The clouds are gone after 1 s, halfway through the 2 s slide of the section that carries
    // them.
    if (engine::Node* cloud = cloudOf(section, left))
        cloud->runAction(engine::Spawn::create({engine::MoveBy::create(1, engine::Vec2(-width, 0)), engine::FadeOut::create(1)}));
    if (engine::Node* cloud = cloudOf(section, right))
        cloud->runAction(engine::Spawn::create({engine::MoveBy::create(1, engine::Vec2(width, 0)), engine::FadeOut::create(1)}));
}

}  // namespace

// Only marks what should be loaded and fades the edge pictures; the requests themselves come from
// loadingToAnotherMap. The container's y falls as the view moves up the map, so a small y means a
// pull past the top and a positive y one past the bottom.
void LevelScene::scrollViewMoveCallback(engine::Ref*, engine::ScrollView::EventType) {
    if (inTransition) return;
    const float y = mapView->getInnerContainerPosition().y;
    // The highest section index the player may enter. A stored level of 85 gives 2, the third
    // section, and 300 gives 7, which is cut to 6.
    const int m = std::min(currentLevel() / 40, 6);
    const float top = visibleSize().height - kTopEdge;

    if (y <= top - kPullDistance) {
        if (currentIndex < m) {
            loadPending = true;
            targetIndex = currentIndex + 1;
        }
    } else if (y >= kPullDistance) {
        if (currentIndex > 0) {
            loadPending = true;
            targetIndex = currentIndex - 1;
        }
    } else {
        // Letting go before the pull is far enough cancels the load. The counts start again from
        // zero on the next pull, where pictures that have already arrived are found in the texture
        // cache.
        loadPending = false;
        imagesRequested = 0;
        imagesLoaded = 0;
    }

    engine::Node* yun1 = cloudOf(currentSection, 1);
    engine::Node* yun2 = cloudOf(currentSection, 2);
    if (y < top) {
        const float e = top - y;
        // The bar fades out as the loader fades in. At half of kPullDistance v is 127.5, so both
        // get 127; at the full distance v is 0 and the loader is opaque. The max keeps v from
        // going negative on a longer pull.
        const float v = std::max(0.0f, kPullDistance - e) * 255 / kPullDistance;
        const int shown = static_cast<int>(255 - v);
        fade(topLoader, shown);
        fade(yun1, shown);
        fade(yun2, shown);
        fade(uiLayout, static_cast<int>(v));
        // The two clouds start from x 400 and part by the length of the pull. At the bottom edge
        // they part twice as fast.
        if (yun1) yun1->setPositionX(400 - e);
        if (yun2) yun2->setPositionX(400 + e);
        if (currentIndex >= m && topLoader) topLoader->setVisible(false);
    } else if (y > 0) {
        const float v = std::max(0.0f, kPullDistance - y) * 255 / kPullDistance;
        const int shown = static_cast<int>(255 - v);
        fade(bottomLoader, shown);
        fade(uiLayout, static_cast<int>(v));
        // The first section has nothing below it, so there the loader is hidden and the lower
        // clouds are left alone.
        if (currentIndex > 0) {
            engine::Node* yun3 = cloudOf(currentSection, 3);
            engine::Node* yun4 = cloudOf(currentSection, 4);
            if (yun3) yun3->setPositionX(400 - 2 * y);
            if (yun4) yun4->setPositionX(400 + 2 * y);
            fade(yun3, bottomLoader ? bottomLoader->getOpacity() : shown);
            fade(yun4, bottomLoader ? bottomLoader->getOpacity() : shown);
        } else if (bottomLoader) {
            bottomLoader->setVisible(false);
        }
    } else {
        // Between the edges everything goes back to rest: the bar opaque, loaders and clouds
        // transparent, progress at 0.
        fade(uiLayout, 255);
        fade(topLoader, 0);
        fade(bottomLoader, 0);
        fade(yun1, 0);
        fade(yun2, 0);
        if (currentIndex > 0) {
            fade(cloudOf(currentSection, 3), 0);
            fade(cloudOf(currentSection, 4), 0);
        }
        setLoaderProgress(0, 0.2f, false);
    }
}

void LevelScene::setLoaderProgress(int percent, float seconds, bool showPercent) {
    char text[16];
    if (showPercent) std::snprintf(text, sizeof text, "%d%%", percent + 1);
    else std::snprintf(text, sizeof text, "0");
    for (engine::Label* label : {topPercent, bottomPercent}) {
        if (label) label->setString(text);
    }
    for (engine::ProgressTimer* bar : {topBar, bottomBar}) {
        if (!bar) continue;
        // A ProgressTo still running from the previous picture would pull the bar towards its own
        // older target, so it is stopped first.
        bar->stopAllActions();
        bar->runAction(engine::ProgressTo::create(seconds, static_cast<float>(percent)));
    }
}

// Requests at most one picture per call, which spreads the work over several ticks. Requested and
// loaded pictures are counted apart because the answers may come later.
void LevelScene::loadingToAnotherMap(float) {
    if (!loadPending || inTransition) return;
    const int size = static_cast<int>(MapImages::forSection(targetIndex + 1).size());
    if (imagesRequested < size) {
        const int i = imagesRequested;
        // The count goes up before loadMap because a cached picture calls loadingCallBack at once.
        // If that was the last one, the call-back resets the count to 0, and an increment after it
        // would leave 1 and skip the first picture of the next load.
        imagesRequested += 1;
        loadMap(targetIndex + 1, i);
    }
}

// Here n is the section's number, counted from 1, while currentIndex and targetIndex count from 0.
void LevelScene::loadMap(int n, int i) {
    const std::vector<std::string>& list = MapImages::forSection(n);
    if (i < 0 || i >= static_cast<int>(list.size())) return;
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    if (engine::Texture2D* cached = textures.getTextureForKey(list[static_cast<size_t>(i)])) {
        loadingCallBack(cached);
        return;
    }
    // Held until the answer: it may come after the map is gone.
    engine::RefPtr<LevelScene> self(this);
    textures.addImageAsync(list[static_cast<size_t>(i)], [self](engine::Texture2D* texture) {
        // The reference keeps the object alive but not on stage, so an answer that comes after the
        // scene was left is dropped here.
        if (self->isRunning()) self->loadingCallBack(texture);
    });
}

// The texture isn't looked at, so a null one counts like the rest and can't hold up the load.
// Answers that arrive after the pull was cancelled are ignored through loadPending, and the size
// check also prevents a division by zero.
void LevelScene::loadingCallBack(engine::Texture2D*) {
    const int size = static_cast<int>(MapImages::forSection(targetIndex + 1).size());
    if (!loadPending || size == 0 || imagesLoaded >= size) return;
    imagesLoaded += 1;
    // The fraction is cut off: 3 of 8 pictures give 37.5 and so 37.
    const int percent = static_cast<int>(static_cast<float>(imagesLoaded) / static_cast<float>(size) * 100.0f);
    setLoaderProgress(percent, 0.1f, true);
    if (imagesLoaded < size) return;
    imagesLoaded = 0;
    imagesRequested = 0;
    // Set before the slide starts, this makes the scroll call-back and the loading tick return
    // early until finishSlide clears it.
    inTransition = true;
    if (topLoader) topLoader->setVisible(false);
    if (bottomLoader) bottomLoader->setVisible(false);
    if (currentIndex < targetIndex) topAction(false);
    else bottomAction();
}

void LevelScene::topAction(bool isNewMap) { slide(true, isNewMap); }

void LevelScene::bottomAction() { slide(false, false); }

void LevelScene::slide(bool up, bool isNewMap) {
    const engine::Size visible = visibleSize();
    const float W = visible.width, H = visible.height;
    if (uiLayout) uiLayout->setVisible(false);
    engine::Node* inner = mapView->getInnerContainer();
    Levels::scoNode = inner;
    engine::Node* incoming = creatMap(targetIndex + 1);
    if (!incoming) {
        inTransition = false;
        loadPending = false;
        return;
    }
    incomingSection = incoming;
    const int newTag = incoming->getTag();
    // On an ordinary move up, the marker and the tap handler go to the level after the stored one.
    // For a first showing this is left to showNextSection, which does it once the buttons have
    // appeared.
    if (up && !isNewMap) {
        const int next = store().getIntegerForKey(StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefaultOne) + 1;
        if (LevelsButton* button = buttonOfLevel(next)) {
            button->showCurrLevel();
            button->setTapHandler([this, next] { openStartDialog(next); });
        }
    }
    const float startY = up ? 3840 : -3840;
    inner->addChild(incoming, kMovingSectionZ);
    incoming->setPosition(W / 2, startY);
    // The background is a sibling of the section in the container, found by a tag 10 lower. It
    // doesn't follow the section by itself, so it is placed and moved with the same values.
    engine::Node* incomingBackground = inner->getChildByTag(newTag - 10);
    if (incomingBackground) incomingBackground->setPosition(W / 2, startY);
    // The buttons are hidden before the slide so that popUpLater can reveal them one by one
    // afterwards.
    if (isNewMap) {
        for (int i = 0; i < Levels::kBankSize; ++i) {
            if (LevelsButton* button = Levels::activeButton(i)) button->setVisible(false);
        }
    }
    // The clouds stay hidden while the section moves. finishSlide shows them again and has to use
    // the same range.
    setCloudsVisible(incoming, 1, up ? 4 : 2, false);
    mapView->setCameraMask(kMapCameraFlag, true);
    mapView->setTouchEnabled(false);

    engine::Node* outgoing = currentSection;
    engine::Node* outgoingBackground = outgoing ? inner->getChildByTag(outgoing->getTag() - 10) : nullptr;
    partClouds(outgoing, up ? 1 : 3, up ? 2 : 4, W);

    // With H = 1280, going up moves the new section from 3840 to 2560 and the old one from 0 to
    // -1280. Both cover one screen height, so they stay 3840 apart and no gap opens between them.
    // Going down mirrors this.
    const engine::Vec2 incomingTo(W / 2, up ? 3840 - H : H - 3840);
    const engine::Vec2 outgoingTo(W / 2, up ? -H : H);
    incoming->runAction(engine::MoveTo::create(2, incomingTo));
    if (incomingBackground) incomingBackground->runAction(engine::MoveTo::create(2, incomingTo));
    if (outgoingBackground) outgoingBackground->runAction(engine::MoveTo::create(2, outgoingTo));
    auto finish = [this, incoming, incomingBackground, outgoing, outgoingBackground, up, isNewMap] {
        finishSlide(incoming, incomingBackground, outgoing, outgoingBackground, up, isNewMap);
    };
    // The end step hangs on the old section's own move, so it comes after the slide. With no old
    // section the scene waits the same 2 s.
    if (outgoing) {
        outgoing->runAction(engine::Sequence::create({engine::MoveTo::create(2, outgoingTo), engine::CallFunc::create(finish)}));
    } else {
        runAction(engine::Sequence::create({engine::DelayTime::create(2), engine::CallFunc::create(finish)}));
    }
}

void LevelScene::finishSlide(engine::Node* incoming, engine::Node* incomingBackground, engine::Node* outgoing,
                             engine::Node* outgoingBackground, bool up, bool isNewMap) {
    const float W = visibleSize().width;
    // The section returns to the container's origin and the view jumps to match within one step,
    // so no frame is drawn in between. The percentages count from the top: going up lands at about
    // 95, near the bottom, and going down at about 5.
    incoming->setPosition(W / 2, 0);
    if (incomingBackground) incomingBackground->setPosition(W / 2, 0);
    if (isNewMap) mapView->jumpToBottom();
    else mapView->jumpToPercentVertical(up ? 9600.0f / 101.0f : 500.0f / 101.0f);
    setCloudsVisible(incoming, 1, up ? 4 : 2, true);
    if (outgoingBackground) outgoingBackground->removeFromParent();
    // The section's actions end here too: this call-back runs from one of
    // them, and the action manager keeps it alive until the step returns.
    if (outgoing) outgoing->removeFromParent();
    resumeMusic();
    // This has to come before currentIndex changes, or it would drop the pictures of the section
    // now on screen. The old nodes have been taken out of the map by then.
    removeMapTexture(currentIndex);
    currentSection = incoming;
    currentIndex = targetIndex;
    inTransition = false;
    loadPending = false;
    // loadingCallBack hid both loaders. From here their opacity, set by the scroll call-back,
    // decides again whether they can be seen.
    if (topLoader) topLoader->setVisible(true);
    if (bottomLoader) bottomLoader->setVisible(true);
    mapView->setTouchEnabled(true);
    if (uiLayout) uiLayout->setVisible(true);
}

void LevelScene::removeMapTexture(int index) {
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    for (const std::string& path : MapImages::forSection(index + 1)) textures.removeTextureForKey(path);
}
