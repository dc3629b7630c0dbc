#pragma once

#include <functional>
#include <vector>

#include "level_ui/BaseLayer.h"

struct TaskEntry;

namespace engine {
class Button;
class ScrollView;
class Timeline;
}  // namespace engine

/// The daily tasks (type 0) and achievements (type 1): a list of rows, the
/// unfinished ones first. While it is open it is the current task dialog,
/// through which the rows' buttons act.
class TaskLayer : public BaseLayer {
public:
    ENGINE_NODE_TYPE(TaskLayer)
    static TaskLayer* createWithType(int taType);
    bool initWithType(int taType);
    ~TaskLayer() override;
    void onExit() override;

    /// The task dialog on screen, or nullptr.
    static TaskLayer* current();

    /// Rebuild the rows of the daily tasks and of the achievements.
    void reloadData();
    void reloadAchievementData();
    /// Rebuilds the list of this dialog's type on the next frame, so a row
    /// is never replaced while its own button is handling a touch.
    void requestReload();

    /// A coin video (three a day); the call-back pays 5 coins.
    void playVideo();
    void playVideoCallBack();
    /// Close, then open the slot machine.
    void gotoSpin();
    /// Close, then offer the next level.
    void removeLayer();

    int getType() const { return taType_; }
    engine::ScrollView* getScrollView() const { return scroll_; }

    static constexpr float kCloseDelay = 0.4f;
    static constexpr int kOpenedDialogZ = 10000;
    static constexpr int kStartDialogTag = 1;
    static constexpr int kSpinTag = 3;

protected:
    void onBaseTouchEnded() override;

private:
    int taType_ = 0;
    engine::Node* layout_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
    bool nativeShown_ = false;
    bool closing_ = false;

    void buildLayout();
    void buildScrollView();
    void fillRows(const std::vector<TaskEntry>& entries);
    void closeThen(std::function<void(engine::Node* parent)> next);
};
