// Opens the map's reward dialogs on the running scene, as the map does, so a
// script can play them on any scene (the map is only one way to reach them).
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "rewards/DailyLayer.h"
#include "rewards/SpinLayer.h"
#include "rewards/TaskLayer.h"
#include "rewards/WinTaskLayer.h"
#include "runner/Protocol.h"

namespace runner {

namespace {

// The map's tags and z-order for these dialogs; the win strip sits in the
// win dialog at z-order 100000.
constexpr int kMapDialogZ = 10000;
constexpr int kSpinTag = 3;
constexpr int kDailyTag = 4;
constexpr int kTasksTag = 7;
constexpr int kWinStripZ = 100000;

void handleOpenDialog(const Request& request, Answer& answer, DriverControl&) {
    const std::string dialog = request.getChoice("dialog", {"tasks", "achievements", "spin", "daily", "win_tasks"});
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) throw RequestError("no running scene");
    // Dialogs go on the scene's top layer, where the map's own dialogs are.
    engine::Node* parent = scene->getChildren().empty() ? scene : scene->getChildren().back();
    if (dialog == "tasks" || dialog == "achievements") {
        parent->addChild(TaskLayer::createWithType(dialog == "tasks" ? 0 : 1), kMapDialogZ, kTasksTag);
    } else if (dialog == "spin") {
        parent->addChild(SpinLayer::create(), kMapDialogZ, kSpinTag);
    } else if (dialog == "daily") {
        parent->addChild(DailyLayer::create(), kMapDialogZ, kDailyTag);
    } else {
        parent->addChild(WinTaskLayer::create(), kWinStripZ);
    }
    answer.set("dialog", dialog);
}

const bool registered = registerRequest("open_dialog", handleOpenDialog);

}  // namespace

}  // namespace runner
