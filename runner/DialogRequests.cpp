// A request that opens one of the small dialogs around the map and the level
// the way their openers do, so a script can reach each of them on any scene:
// on a level, or on an empty scene before the map exists.
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "level_ui/BaseLayer.h"
#include "platform/SDKUtil.h"
#include "rewards/DailyLayer.h"
#include "rewards/GuangGaoLayer.h"
#include "rewards/GuangGaoVideoLayer.h"
#include "rewards/RateLayer.h"
#include "rewards/SetLayer.h"
#include "rewards/ShopLayer.h"
#include "rewards/SpinLayer.h"
#include "rewards/TaskLayer.h"
#include "rewards/WinTaskLayer.h"
#include "runner/Protocol.h"

namespace runner {

namespace {

// The map's tags and z-orders; a request may give others (the level keeps
// its shop under tag 2).
constexpr int kDialogZ = 10000;
constexpr int kSettingsZ = 40000;
constexpr int kSettingsTag = 5151;
constexpr int kShopTag = 0;
constexpr int kAdvertOfferTag = 5;
constexpr int kVideoOfferTag = 6;
constexpr int kSpinTag = 3;
constexpr int kDailyTag = 4;
constexpr int kTasksTag = 7;
// The win strip sits in the win dialog at this z-order.
constexpr int kWinStripZ = 100000;
constexpr int kNoTag = -1;
// The map sets its settings dialog beside its own settings button.
constexpr float kMapSettingsInset = 154;
constexpr float kMapSettingsY = 30;

void handleOpenDialog(const Request& request, Answer& answer, DriverControl&) {
    const std::string name =
        request.getChoice("dialog", {"GuangGaoLayer", "GuangGaoVideoLayer", "ShopLayer", "SetLayer", "RateLayer",
                                     "tasks", "achievements", "spin", "daily", "win_tasks"});
    const int type = request.optInt32("type").value_or(0);
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) throw RequestError("there is no running scene");
    // The scene's own layer (GameScene, LevelScene, ...), as the game's
    // openers add to it; on an empty scene, whose bottom child can only be a
    // dialog opened before, the scene itself.
    engine::Node* parent = scene;
    if (!scene->getChildren().empty() && !dynamic_cast<BaseLayer*>(scene->getChildren().front())) {
        parent = scene->getChildren().front();
    }

    engine::Node* dialog = nullptr;
    int tag = kNoTag;
    int z = kDialogZ;
    if (name == "GuangGaoLayer") {
        dialog = GuangGaoLayer::create();
        tag = kAdvertOfferTag;
    } else if (name == "GuangGaoVideoLayer") {
        dialog = GuangGaoVideoLayer::create();
        tag = kVideoOfferTag;
    } else if (name == "ShopLayer") {
        if (type != 0 && type != 1) throw RequestError("field 'type' of a ShopLayer must be 0 or 1");
        dialog = ShopLayer::createWithType(type);
        tag = kShopTag;
    } else if (name == "SetLayer") {
        if (type != 0 && type != 1) throw RequestError("field 'type' of a SetLayer must be 0 or 1");
        SDKUtil::getInstance()->addNativeEvent(NATIVE_BACK_KEY);
        auto* settings = SetLayer::create(type);
        if (settings && type == 1 && settings->root) {
            const float width = engine::Director::getInstance().getVisibleSize().width;
            settings->root->setPosition(width - kMapSettingsInset, kMapSettingsY);
        }
        dialog = settings;
        tag = kSettingsTag;
        z = kSettingsZ;
    } else if (name == "tasks" || name == "achievements") {
        dialog = TaskLayer::createWithType(name == "tasks" ? 0 : 1);
        tag = kTasksTag;
    } else if (name == "spin") {
        dialog = SpinLayer::create();
        tag = kSpinTag;
    } else if (name == "daily") {
        dialog = DailyLayer::create();
        tag = kDailyTag;
    } else if (name == "win_tasks") {
        dialog = WinTaskLayer::create();
        z = kWinStripZ;
    } else {
        dialog = RateLayer::create();
    }
    if (!dialog) throw RequestError("the " + name + " could not be built");
    tag = request.optInt32("tag").value_or(tag);
    z = request.optInt32("z").value_or(z);
    parent->addChild(dialog, z, tag);
    answer.set("dialog", name);
    answer.set("parent", parent->getTypeName());
    answer.set("tag", tag);
    answer.set("z", z);
}

const bool registered = registerRequest("open_dialog", handleOpenDialog);

}  // namespace

}  // namespace runner
