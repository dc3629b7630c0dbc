#include "app/LevelContent.h"

#include "engine/anim/ArmatureCache.h"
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

void loadLevelContentNow() {
    // The pictures are decoded on the texture loader's threads all at once;
    // the sheets and armatures below then find them in the cache, instead of
    // decoding 32 pictures one after another on this thread.
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    auto queue = [&](const std::string& picture) {
        if (files.isFileExist(picture)) textures.addImageAsync(picture, nullptr);
    };
    for (const char* sheet : kSheetNames) queue(std::string(sheet) + ".png");
    for (const char* armature : kArmatureNames) queue(engine::ArmatureCache::sheetPicture(armature));
    textures.waitForAsyncLoads();

    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kSheetNames) {
        std::string base = sheet;
        frames.addSpriteFramesWithFile(base + ".plist", base + ".png");
    }
    engine::ArmatureCache& armatures = engine::ArmatureCache::getInstance();
    for (const char* armature : kArmatureNames) armatures.addArmatureFile(std::string(armature) + ".ExportJson");
}

}  // namespace LevelContent
