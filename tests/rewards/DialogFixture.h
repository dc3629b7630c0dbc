#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cells/AnimationPool.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/jni/JavaBridge.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "platform/SimulatedJavaSide.h"
#include "tests/platform/SdkTestSupport.h"
#include "tests/progress/ProgressFixture.h"

/// A Java side whose native adverts of some placements are ready; it
/// answers every other call as the silent simulation does.
class NativeReadyPeer : public engine::JavaPeer {
public:
    explicit NativeReadyPeer(std::set<int> ready) : ready_(std::move(ready)) {}
    bool onStaticCall(const engine::JavaCall& call, bool& result) override {
        result = call.methodName == "hasNative" && !call.args.empty() &&
                 ready_.count(std::get<int32_t>(call.args.front())) > 0;
        return true;
    }

private:
    std::set<int> ready_;
};

/// A running scene that stands for the dialog's opener, the built content,
/// the null audio backend and a silent Java side; taps reach buttons through
/// the event dispatcher as a finger would.
class DialogFixture : public ProgressFixture {
protected:
    using Calls = std::vector<std::string>;

    void SetUp() override {
        ProgressFixture::SetUp();
        SimulatedJavaSide::install(SimulatedJavaSide::Mode::Silent);
        engine::AudioEngine::getInstance().init(engine::AudioEngine::Backend::Null);
        opener_ = runEmptyScene();
        engine::AudioEngine::getInstance().takePlayed();
        takeSdkCalls();
    }
    void TearDown() override {
        engine::AudioEngine::getInstance().shutdown();
        engine::AudioEngine::getInstance().takePlayed();
        AnimationPool::getInstance()->host = nullptr;
        ProgressFixture::TearDown();
    }

    static void nativeReady(std::set<int> placements) {
        engine::JavaBridge::setPeer(std::make_shared<NativeReadyPeer>(std::move(placements)));
    }
    static void seconds(float s) { runFrames(static_cast<int>(s * 60 + 0.5f)); }

    /// The dialog's node at the name path ("Panel_1/guanbi").
    template <class T = engine::Node>
    static T* find(engine::Node* dialog, const std::string& path) {
        engine::Node* node = dialog;
        size_t start = 0;
        while (node && start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            node = node->findDescendantByName(name);
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return dynamic_cast<T*>(node);
    }

    /// A finger down and up at the centre of the node; whether it was taken.
    static bool tap(engine::Node* node) {
        if (!node) return false;
        const engine::Size& size = node->getContentSize();
        const engine::Vec2 centre = engine::Widget::nodeToScreen(*node, {size.width / 2, size.height / 2});
        engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
        const bool taken = events.dispatchTouch(engine::TouchPhase::Began, 7, centre);
        events.dispatchTouch(engine::TouchPhase::Ended, 7, centre);
        return taken;
    }
    static bool tap(engine::Node* dialog, const std::string& path) { return tap(find(dialog, path)); }

    /// The picture a button shows in its normal state.
    static std::string normalImage(engine::Button* button) {
        if (!button || !button->getRendererNormal() || !button->getRendererNormal()->getTexture()) return "";
        return button->getRendererNormal()->getTexture()->getPath();
    }
    static bool endsWith(const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }

    /// The effects and music started since the last call, by path.
    static std::vector<std::string> takeSounds() {
        std::vector<std::string> out;
        for (const engine::PlayedSound& s : engine::AudioEngine::getInstance().takePlayed()) out.push_back(s.path);
        return out;
    }
    static bool played(const std::vector<std::string>& sounds, const std::string& path) {
        for (const std::string& s : sounds)
            if (s == path) return true;
        return false;
    }

    template <class T>
    T* openedOn(engine::Node* parent) const {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }

    engine::Scene* opener_ = nullptr;
};
