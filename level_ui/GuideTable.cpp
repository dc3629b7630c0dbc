/*
 * Keeps the tutorial guides' data in two constant tables, along with the rules that make each
 * guide a one-time page. A guide is looked up by level or by first-time type, then claimed, and
 * its page may open only when the claim succeeds. Claiming writes the guide's flag to the
 * key-value store; whenStored then holds back the step that lets a page close until that store has
 * no write pending. The store is the only state these functions share.
 */
#include <iterator>

#include "engine/actions/Actions.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "level_ui/GuidePages.h"

namespace Guides {

namespace {

using E = Extra;

// Frames are the layouts' own: every level page opens over 0..50.
constexpr Guide kLevelGuides[] = {
    {1, "guide1", "CSBs/jichuxiao.csb", 50, 70, 220, 220, 243, E::None},
    {2, "guide2", "CSBs/sheqiangfantan.csb", 50, 70, 220, 220, 243, E::None},
    {3, "guide3", "CSBs/qiehuanpao.csb", 50, 0, -1, 50, 75, E::Swap},
    {4, "guide4", "CSBs/zhadan.csb", 50, 70, 240, 240, 263, E::None},
    {6, "guide6", "CSBs/caisepaopaodaoju.csb", 50, 70, 220, 220, 243, E::ColourBooster},
    {8, "guide8", "CSBs/jingling.csb", 50, 70, 260, 260, 285, E::None},
    {10, "guide10", "CSBs/shitou.csb", 50, 70, 220, 220, 243, E::None},
    {12, "guide12", "CSBs/zhadandaoju.csb", 50, 50, 200, 200, 225, E::BombBooster},
    {15, "guide15", "CSBs/tengtiao.csb", 50, 70, 220, 220, 243, E::Vines},
    {17, "guide17", "CSBs/tengtiaodaoju.csb", 50, 70, 220, 220, 243, E::VineBooster},
    {20, "guide20", "CSBs/zhizhuwang.csb", 50, 70, 245, 245, 270, E::None},
    {25, "guide25", "CSBs/huojian.csb", 50, 70, 220, 220, 243, E::None},
    {30, "guide30", "CSBs/biansepao.csb", 50, 70, 220, 220, 245, E::None},
    {41, "guide41", "CSBs/zhuanpan.csb", 50, 70, 180, 180, 203, E::None},
    {61, "guide61", "CSBs/shucailan.csb", 50, 70, 210, 210, 233, E::None},
    {81, "guide81", "CSBs/zhizhu.csb", 50, 70, 210, 210, 233, E::None},
    {91, "guide91", "CSBs/baiyun.csb", 50, 70, 220, 220, 243, E::None},
    {101, "guide101", "CSBs/paopao.csb", 50, 70, 295, 295, 318, E::None},
    {121, "guide121", "CSBs/jinglingxiaowo.csb", 50, 70, 235, 260, 285, E::None},
    {141, "guide141", "CSBs/bingkuai.csb", 50, 70, 220, 220, 245, E::None},
    {161, "guide161", "CSBs/baozhu.csb", 50, 70, 235, 260, 285, E::None},
    {181, "guide181", "CSBs/niaodan.csb", 50, 70, 160, 220, 245, E::None},
    {201, "guide201", "CSBs/shuangse.csb", 50, 70, 220, 220, 245, E::None},
    {221, "guide221", "CSBs/xuanzhuanjiguang.csb", 50, 70, 220, 220, 245, E::Rockets},
    {241, "guide241", "CSBs/bianfu.csb", 50, 70, 220, 220, 245, E::Bats},
};

// By GUIDE_TYPE: 0 the chain bomb, 1 the few steps left.
constexpr Guide kFirstTimeGuides[] = {
    {0, "guide_power_bomb", "CSBs/lianxuwucijihuo.csb", 50, 70, 250, 250, 275, E::None},
    {0, "guide_move", "CSBs/shenwugepaopao.csb", 30, 0, -1, 50, 75, E::Step},
};

}  // namespace

// The result points into a constant table, so it stays valid for the whole run and is not the
// caller's to free. A level without a row, such as 5, gives nullptr. So does 0, because the
// first-time guides that carry it sit in the other table.
const Guide* forLevel(int level) {
    for (const Guide& guide : kLevelGuides)
        if (guide.level == level) return &guide;
    return nullptr;
}

// The type is used directly as the row index, so the order of the rows matters. With two rows, 1
// gives "guide_move", while -1 and 2 fail the range check and give nullptr.
const Guide* firstTime(int type) {
    if (type < 0 || type >= static_cast<int>(std::size(kFirstTimeGuides))) return nullptr;
    return &kFirstTimeGuides[type];
}

bool claim(const Guide& guide) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // A key the store does not hold yet reads as true, so a guide counts as not shown until its
    // flag is written.
    if (!store.getBoolForKey(guide.flag, true)) return false;
    // A failed write does not stop the page from opening: the claim still succeeds, and whenStored
    // retries the write later.
    if (!store.setBoolForKey(guide.flag, false))
        engine::log("guide: %s not written yet; the page waits for it before it can close", guide.flag);
    return true;
}

// Only x follows the screen: a visible width of 640 gives (470, 221.5).
engine::Vec2 launcherSpot() {
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    return {visible.width / 2.f + 150.f, 221.5f};
}

// arm may run inside this call or seconds later, so whatever it uses must be set up before the
// call and still be alive afterwards.
void whenStored(engine::Node& owner, std::function<void()> arm) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // With nothing pending, no retry is attempted. The test covers the whole store, so another
    // key's pending write also delays arm.
    if (store.pendingWriteCount() == 0 || store.retryPendingWrites()) {
        arm();
        return;
    }
    // Each retry may wait for the store's lock; once a second keeps the
    // frames going meanwhile.
    engine::Node* node = &owner;
    // The whole check starts again after the wait, with arm copied along, and repeats for as long
    // as the retries fail.
    owner.runAction(engine::Sequence::create({engine::DelayTime::create(1.f), engine::CallFunc::create([node, arm] {
                                                  whenStored(*node, arm);
                                              })}));
}

}  // namespace Guides
