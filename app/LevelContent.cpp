#include "app/LevelContent.h"
#include "app/LoadingLayers.h"

#include <cstdio>
#include <set>
#include <string>

#include "engine/anim/ArmatureCache.h"
#include "engine/anim/LayoutReader.h"
#include "engine/base/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/SpriteFrameCache.h"

namespace LevelContent {

const char* const kSheetNames[5] = {"CellSprite", "gameWord", "LineBall", "GameUI", "Effects"};

const char* const kArmatureNames[27] = {
    "Animations/baozha002/baozha002",
    "Animations/jichuxiao/jichuxiao",
    "Animations/yanhuateixiao/yanhuateixiao",
    "Animations/Hengxiao/tentiaozhankai",
    "Animations/superBomb/baozhateixiao04",
    "Animations/jichuxiaoBottom/yuanxingshitousuidiao",
    "Animations/baiyun/zhadanbaoza_baiyun",
    "Animations/propXuLi/daojuxuli",
    "Animations/propXuLi/daojuchuxian",
    "Animations/birdFly/xiaoniaotexiao02/xiaoniaotexiao02",
    "Animations/yuansubiansheng/yuansubiansheng",
    "Animations/caiseqiu/caiseqiu",
    "Animations/shouzhi/shouzhi",
    "Animations/BlackSpider/zhizhupadonghua",
    "Animations/ice/bingkuaiyanwu",
    "Animations/jinglin/jinglin",
    "Animations/biansepaopao/bianse",
    "Animations/zhizhuwang/zhizhuwang",
    "Animations/lanzi/lanzi2",
    "Animations/lanzi/lanzi3",
    "Animations/spirithouse/jinlixiaowo",
    "Animations/spirithouse/jinglin23456",
    "Animations/baozhu/baozhu1",
    "Animations/baozhu/yanhua2",
    "Animations/egg/dandan",
    "Animations/radial/xuanzhuanhuojian",
    "Animations/bat/bianfu",
};

const char* const kSkeletonNames[9] = {
    "Animations/niaoA/skeleton",       "Animations/niaoB/skeleton",    "Animations/niaoC/skeleton",
    "Animations/niaoD/skeleton",       "Animations/niaoE/skeleton",    "Animations/niaoF/skeleton",
    "Animations/blackSpider/skeleton", "Animations/Hengxiao/skeleton", "Animations/fountain/skeleton",
};

namespace {

// What the title built by the launch and a level's set-up draw beyond the
// sheets and armatures (the headless driver's --level builds both before its
// first frame). A picture missing here is only decoded when it is needed.
const char* const kLaunchPictures[] = {"QUORVANE.png", "fonts/loading.png"};
const char* const kSetUpPictures[] = {
    "CSBs/LevelButtons/heart.png",  "colorBall.png",
    "Bomb.png",                     "Vine.png",
    "Plists/particle_star.png",     "Plists/particle_smoke.png",
    "Animations/birdFly/particle_star.png", "Animations/birdFly/particle_dot.png",
    "Animations/feiniao1.png",      "Animations/feiniao2.png",
    "Animations/feiniao3.png",      "Animations/feiniao4.png",
    "Animations/feiniao5.png",      "Animations/feiniao6.png",
    "Animations/songshu/skeleton.png", "Animations/fountain/skeleton.png",
    "Animations/niaoC/skeleton.png",
    "CSBs/StepRecouse/stepClose.png", "CSBs/SetResouce/GameSet.png",
    "fonts/zi.png",                 "fonts/daoju.png",
    "fonts/youxifengshu.png",       "fonts/shoujishu.png",
    "fonts/fontt.png",              "CSBs/CommonRecouse/fonttt.png",
};

const char* const kPlayLayouts[] = {"CSBs/tagetBirdLayer.csb", "CSBs/targetWaterLayer.csb", "CSBs/WinLayer.csb",
                                   "CSBs/RenwuShengLi.csb"};
// The board decodes these ahead at set-up, with the birds' skeletons.
const char* const kBoardAheadPictures[] = {"BG/commonBg.png", "CSBs/Renwu/Go.png"};
const char* const kPlayPictures[] = {
    "BG/WinSky.png", "BG/winBgcloud.png",
    // The scores over bursting cells, in their colours' fonts, and sparks.
    "fonts/hong.png", "fonts/lan.png", "fonts/huang.png", "fonts/lv.png", "Plists/particle_dot.png",
};

// Puts a picture on the texture loader's threads once; a use of it on this
// thread then waits for that decode (or does it, when no thread has begun
// it) instead of decoding it a second time.
void queuePicture(const std::string& picture) {
    static std::set<std::string> queued;
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    if (textures.getTextureForKey(picture) || !queued.insert(picture).second) return;
    if (engine::FileUtils::getInstance().isFileExist(picture)) textures.addImageAsync(picture, nullptr);
}

void queueSheetsAndArmatures() {
    for (const char* sheet : kSheetNames) queuePicture(std::string(sheet) + ".png");
    for (const char* armature : kArmatureNames) queuePicture(engine::ArmatureCache::sheetPicture(armature));
}

}  // namespace

void queueLevelPictures(int level) {
    // In the order a level uses them, so the first needed is the first begun.
    queueSheetsAndArmatures();
    int section = (level - 1) / 40;
    char background[32];
    std::snprintf(background, sizeof background, "BG/BG%d.png", section + 1);
    queuePicture(background);
    for (const char* picture : kSetUpPictures) queuePicture(picture);
    engine::LayoutReader::preloadPictures(LoadingLayers::layoutFor(section));
}

namespace {
// What the board itself puts on the loader's threads at set-up: asked for
// here, it is only begun sooner.
void queueBoardAheadPictures() {
    for (const char* layout : kPlayLayouts) engine::LayoutReader::preloadPictures(layout);
    for (const char* picture : kBoardAheadPictures) queuePicture(picture);
    for (const char* skeleton : kSkeletonNames) queuePicture(std::string(skeleton) + ".png");
}
}  // namespace

void queuePlayPictures() {
    queueBoardAheadPictures();
    for (const char* picture : kPlayPictures) queuePicture(picture);
}

void queueStartPictures(int level) {
    for (const char* picture : kLaunchPictures) queuePicture(picture);
    queueLevelPictures(level);
    // The first frame waits for these: the board asks for them at set-up.
    queueBoardAheadPictures();
}

void loadLevelContentNow() {
    // The pictures are decoded on the texture loader's threads side by side;
    // the sheets and armatures below each wait only for their own.
    queueSheetsAndArmatures();
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kSheetNames) {
        std::string base = sheet;
        frames.addSpriteFramesWithFile(base + ".plist", base + ".png");
    }
    engine::ArmatureCache& armatures = engine::ArmatureCache::getInstance();
    for (const char* armature : kArmatureNames) armatures.addArmatureFile(std::string(armature) + ".ExportJson");
}

}  // namespace LevelContent
