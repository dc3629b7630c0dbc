/*
 * Checks the settings dialog as it opens over a level (type 0) and over the map (type 1). Its
 * switches write the store, act on the audio engine at once and change their own pictures. The way
 * out differs: from a level a curtain falls before the map is shown, from the map the title
 * follows directly. The dialog sits on a host layer that is also set as the animation pool's host,
 * and the base fixture clears that pointer in TearDown.
 */
#include "rewards/SetLayer.h"

#include "app/LoadingLayers.h"
#include "app/MainScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "progress/LevelScene.h"
#include "tests/rewards/DialogFixture.h"

namespace {

class SetLayerTest : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // A level's host layer, as the effect pool knows it.
        host_ = engine::Layer::create();
        opener_->addChild(host_);
        AnimationPool::getInstance()->host = host_;
    }
    // Returns once the opening is over and its Java calls are dropped, so a test sees only the
    // calls it causes. The dialog is found again by its tag, 5151.
    SetLayer* open(int type) {
        SetLayer* dialog = SetLayer::create(type);
        host_->addChild(dialog, 40000, 5151);
        seconds(0.5f);  // the panel grows from nothing
        takeSdkCalls();
        return dialog;
    }
    static engine::Button* music(SetLayer* d) { return find<engine::Button>(d, "Panel_2/Button_10_0"); }
    static engine::Button* sound(SetLayer* d) { return find<engine::Button>(d, "Panel_2/Button_10_1"); }
    // The first child of the running scene if it is a T; null without a scene, without children or
    // for another type. It follows scene changes, which opener_ and host_ do not.
    template <class T>
    static T* runningLayer() {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<T*>(scene->getChildren().front()) : nullptr;
    }
    static engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }

    engine::Layer* host_ = nullptr;
};

TEST_F(SetLayerTest, TheSwitchesShowWhatIsStored) {
    const struct {
        bool musicOn, soundOn;
        const char *musicImage, *soundImage;
    } cases[] = {
        {true, true, "CSBs/SetResouce/setMusic.png", "CSBs/SetResouce/setSound.png"},
        {false, false, "setNoMusic.png", "setNoSound.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.musicImage);
        store().setBoolForKey("musicOn", c.musicOn);
        store().setBoolForKey("soundOn", c.soundOn);
        SetLayer* dialog = open(0);
        EXPECT_TRUE(endsWith(normalImage(music(dialog)), c.musicImage)) << normalImage(music(dialog));
        EXPECT_TRUE(endsWith(normalImage(sound(dialog)), c.soundImage)) << normalImage(sound(dialog));
        // Takes the dialog away so that the next row opens a new one, which reads the switches
        // afresh.
        dialog->removeFromParent();
    }
}

TEST_F(SetLayerTest, MusicOffPausesItAndOnResumesTheSameTrack) {
    audio().playBackgroundMusic("Sounds/fightbg1.mp3");
    // Drops the entry of the track's own start, so that a music entry found later can only be a
    // restart.
    takeSounds();
    SetLayer* dialog = open(0);
    tap(music(dialog));
    EXPECT_FALSE(store().getBoolForKey("musicOn", true));
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    EXPECT_TRUE(endsWith(normalImage(music(dialog)), "setNoMusic.png"));

    tap(music(dialog));
    EXPECT_TRUE(store().getBoolForKey("musicOn", false));
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().getBackgroundMusicPath(), "Sounds/fightbg1.mp3");
    // The button sounds are in this list too, hence the check of the flag rather than for an empty
    // list.
    for (const engine::PlayedSound& s : audio().takePlayed()) EXPECT_FALSE(s.music) << "resumed, not started again";
    EXPECT_TRUE(endsWith(normalImage(music(dialog)), "CSBs/SetResouce/setMusic.png"));
}

TEST_F(SetLayerTest, SoundOffStopsTheEffectsThatSoundAndSilencesTheNext) {
    audio().playEffect("Sounds/fightbg1.mp3", true);  // a looping effect, sounding until stopped
    ASSERT_EQ(audio().getPlayingEffectCount(), 1);
    SetLayer* dialog = open(0);
    tap(sound(dialog));
    EXPECT_FALSE(store().getBoolForKey("soundOn", true));
    EXPECT_EQ(audio().getPlayingEffectCount(), 0);
    EXPECT_TRUE(endsWith(normalImage(sound(dialog)), "setNoSound.png"));
    // Drops what the earlier tap played while sound was still on.
    takeSounds();
    // The music switch serves here as a plain button: it can be heard without touching the sound
    // switch.
    tap(music(dialog));
    EXPECT_TRUE(takeSounds().empty()) << "no button sounds while sound is off";

    tap(sound(dialog));
    EXPECT_TRUE(store().getBoolForKey("soundOn", false));
    EXPECT_TRUE(endsWith(normalImage(sound(dialog)), "CSBs/SetResouce/setSound.png"));
    tap(music(dialog));
    // Two taps but one pair of sounds: the tap that turns sound on is not heard itself, and the
    // pair belongs to the music switch.
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"Sounds/press.wav", "Sounds/buttonUp.mp3"}));
}

TEST_F(SetLayerTest, CloseActionHidesTheAdvertAndRemovesTheDialogOnce) {
    store().setIntegerForKey("CURR_LEVEL", 9);
    SetLayer* dialog = open(0);
    EXPECT_FALSE(dialog->isClosing());
    tap(dialog, "Panel_2/Button_1");
    EXPECT_TRUE(dialog->isClosing());
    EXPECT_EQ(takeSdkCalls(), Calls{"hideNative(2)"});
    // A second call while closing must do nothing, or the advert would be hidden twice.
    dialog->closeAction();  // the back key or the win while it closes
    EXPECT_TRUE(takeSdkCalls().empty());
    // 27 frames in, the dialog is still on its host; 6 more, 0.55 s in all, and it is gone.
    seconds(0.45f);
    EXPECT_EQ(host_->getChildByTag(5151), dialog);
    seconds(0.1f);
    EXPECT_EQ(host_->getChildByTag(5151), nullptr);
}

TEST_F(SetLayerTest, InALevelTheWayOutLowersTheCurtainThenShowsTheMap) {
    store().setIntegerForKey("CURR_LEVEL", 85);
    SetLayer* dialog = open(0);
    tap(dialog, "Panel_2/Button_10");
    EXPECT_EQ(takeSdkCalls(), Calls{"hideNative(2)"});
    // The curtain hangs on the host, not on the dialog, so it goes on falling when the dialog is
    // closed below.
    auto* curtain = openedOn<LoadingLayers>(host_);
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->type, LOADING_CLOSE);
    EXPECT_EQ(curtain->section, 2);
    EXPECT_EQ(curtain->getLocalZOrder(), 50000);
    tap(dialog, "Panel_2/Button_10");
    // The two children are the dialog and the one curtain.
    EXPECT_EQ(host_->getChildrenCount(), 2u) << "a second press lowers no second curtain";

    // The player closes the dialog while the curtain falls: the map still comes.
    tap(dialog, "Panel_2/Button_1");
    // The map must not be there after 54 frames but must be after 66, so the curtain takes between
    // 0.9 s and 1.1 s.
    seconds(0.9f);
    EXPECT_EQ(runningLayer<LevelScene>(), nullptr);
    seconds(0.2f);
    auto* map = runningLayer<LevelScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->type, LEVEL_TYPE_BACK);
    EXPECT_EQ(map->value, 0);
}

TEST_F(SetLayerTest, OnTheMapTheWayOutGoesStraightToTheTitle) {
    SetLayer* dialog = open(1);
    tap(dialog, "Panel_2/Button_10");
    // One frame lets the director bring in the new scene; a falling curtain would need far more.
    runFrames(1);
    EXPECT_NE(runningLayer<MainScene>(), nullptr);
}

TEST_F(SetLayerTest, OnAScreenWiderThanFiveToEightTheDialogShrinks) {
    // 900 / 1200 is 0.75, above the 5 / 8 = 0.625 of the usual 800 x 1280.
    engine::Director::getInstance().setFrameSize(engine::Size(900, 1200));  // 3:4
    SetLayer* dialog = open(0);
    // Read while the wide frame is still set, since the expected height is a fifth of this value.
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // Put back before the first assertion: ASSERT_NE returns early on failure, and the director is
    // shared with later tests.
    engine::Director::getInstance().setFrameSize(engine::Size(800, 1280));
    ASSERT_NE(dialog->root, nullptr);
    EXPECT_FLOAT_EQ(dialog->root->getScaleX(), 0.875f);
    EXPECT_NEAR(dialog->root->getPositionX(), 50 + 400, 1e-3);
    EXPECT_NEAR(dialog->root->getPositionY(), visible.height / 5, 1e-3);
    EXPECT_TRUE(dialog->root->isVisible());
}

}  // namespace
