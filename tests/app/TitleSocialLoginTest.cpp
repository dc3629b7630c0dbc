/*
 * Checks Facebook login on the title screen. A press on the button becomes an SDK call, the
 * simulated plug-in answers with an event number and a text, and FacebookMgr passes these to its
 * observers, among them the shown title. The title then swaps its buttons, opens a dialog and pays
 * the first-login coins. Event 0 answers a login and event 2 a logout. With the silent Java side
 * the test gives each answer itself, so it can look at the state before and after.
 */
#include <gtest/gtest.h>

#include "app/MainScene.h"
#include "engine/ui/Button.h"
#include "platform/FaceBookLoginFaild.h"
#include "platform/FaceBookLoginSuccess.h"
#include "platform/FacebookNativeEntries.h"
#include "platform/Observer.h"
#include "platform/Subject.h"
#include "rewards/GetRewardLayers.h"
#include "tests/app/TitleFixture.h"
#include "tests/platform/SdkTestSupport.h"

using Calls = std::vector<std::string>;

class TitleSocialLoginTest : public TitleFixture {
protected:
    /// Buttons and hints as a player sees them.
    static void expectLoggedIn(MainScene* title, bool loggedIn) {
        // The two buttons exclude each other: exactly one is visible in either state.
        EXPECT_EQ(title->loginButton->isVisible(), !loggedIn);
        EXPECT_EQ(title->logoutButton->isVisible(), loggedIn);
    }
    static size_t count(engine::Node* parent, const char* type) {
        size_t n = 0;
        // Adds 1 for each direct child whose type name matches. Wrapping the name in std::string
        // compares the characters; comparing two char pointers would compare addresses.
        for (engine::Node* child : parent->getChildren()) n += std::string(child->getTypeName()) == type;
        return n;
    }
};

TEST_F(TitleSocialLoginTest, TheFirstSuccessfulLoginPaysFiftyCoinsOnce) {
    // Version 1 marks the coins as already rescaled. With Version 0 the title would turn the 120
    // into 1200 and spoil the sums below.
    store().setIntegerForKey("Version", 1);
    store().setIntegerForKey("Coin", 120);
    MainScene* title = showTitle();
    ASSERT_NE(title->loginButton, nullptr);
    ASSERT_NE(title->logoutButton, nullptr);
    expectLoggedIn(title, false);
    EXPECT_TRUE(title->loginGlow->isVisible());
    EXPECT_TRUE(title->loginGift->isVisible());
    EXPECT_EQ(takeSdkCalls(), Calls{"isLogin()"});

    title->onFacebookLogin();
    // The press asks for the login state again and chooses from the answer: login here, logout
    // once the player is logged in.
    EXPECT_EQ(takeSdkCalls(), (Calls{"isLogin()", "login(0,null)"}));
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 120) << "nothing before the answer";

    FacebookSimulatedPlugin::answer(0, "success");
    // The saved 120 plus the reward of 50.
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 170);
    EXPECT_FALSE(store().getBoolForKey("FacebookFirstLogin", true));
    expectLoggedIn(title, true);
    auto* reward = childOf<GetRewardLayers>(title);
    ASSERT_NE(reward, nullptr);
    // The reward lies at 20000 and the success dialog at 10000, so the reward is drawn on top when
    // both open from one answer.
    EXPECT_EQ(reward->getLocalZOrder(), 20000);
    EXPECT_EQ(reward->getAmount(), 50);
    auto* success = childOf<FaceBookLoginSuccess>(title);
    ASSERT_NE(success, nullptr);
    EXPECT_EQ(success->getLocalZOrder(), 10000);

    // Logging out: the login button again, without the first-login hints.
    title->onFacebookLogin();
    EXPECT_EQ(takeSdkCalls(), (Calls{"isLogin()", "logout(2)"}));
    // A logout counts even with a null text; only for a login does the text decide the outcome.
    FacebookSimulatedPlugin::answer(2, nullptr);
    expectLoggedIn(title, false);
    EXPECT_FALSE(title->loginGlow->isVisible());
    EXPECT_FALSE(title->loginGift->isVisible());

    // A second login pays nothing.
    title->onFacebookLogin();
    FacebookSimulatedPlugin::answer(0, "success");
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 170);
    expectLoggedIn(title, true);
    // Still a single reward after two logins. There are two success dialogs because nothing has
    // closed the first one.
    EXPECT_EQ(count(title, "GetRewardLayers"), 1u);
    EXPECT_EQ(count(title, "FaceBookLoginSuccess"), 2u);

    // A title built later knows the login and hides the hints.
    MainScene* again = showTitle();
    expectLoggedIn(again, true);
    EXPECT_FALSE(again->loginGlow->isVisible());
}

TEST_F(TitleSocialLoginTest, AFailedLoginShowsTheFailureDialogAndChangesNothingElse) {
    MainScene* title = showTitle();
    const int coins = store().getIntegerForKey("Coin", 0);
    title->onFacebookLogin();
    FacebookSimulatedPlugin::answer(0, "cancelled");
    // The capital S matters: the text is compared with case, so this answer counts as a failure
    // too.
    FacebookSimulatedPlugin::answer(0, "Success");
    // The real entry with a null Java string, as the plug-in may send it.
    Java_org_Plugin_Facebook_FacebookPlugin_nativeCallback(nullptr, nullptr, 0, nullptr);
    // One dialog for each of the three failed answers; a new one doesn't replace the one before.
    EXPECT_EQ(count(title, "FaceBookLoginFaild"), 3u);
    EXPECT_EQ(count(title, "FaceBookLoginSuccess"), 0u);
    EXPECT_EQ(childOf<FaceBookLoginFaild>(title)->getLocalZOrder(), 10000);
    expectLoggedIn(title, false);
    // A failed login leaves the first-login reward to be earned later.
    EXPECT_TRUE(store().getBoolForKey("FacebookFirstLogin", true));
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), coins);
    const auto lines = logLines();
    EXPECT_TRUE(hasLine(lines, "FacebookMgr::OnGetResponse 0 [NULL]"));
    EXPECT_TRUE(hasLine(lines, "FacebookMgr::OnGetResponse 0 [cancelled]"));
    EXPECT_TRUE(hasLine(lines, "nEvent: 0 , nParam: cancelled"));

    // Other events are only logged.
    FacebookSimulatedPlugin::answer(7, "whatever");
    // Event 7 carries a text that would fail a login, yet the count stays at 3, so the event
    // number is looked at before the text.
    EXPECT_EQ(count(title, "FaceBookLoginFaild"), 3u);
}

TEST_F(TitleSocialLoginTest, TheResultDialogsCloseFromTheirButtons) {
    MainScene* title = showTitle();
    // Any text other than "success" will do to open the failure dialog.
    FacebookSimulatedPlugin::answer(0, "no");
    FaceBookLoginFaild* failed = childOf<FaceBookLoginFaild>(title);
    ASSERT_NE(failed, nullptr);
    auto* close = dynamic_cast<engine::Button*>(failed->findDescendantByName("guanbi"));
    ASSERT_NE(close, nullptr);
    tap(close);
    runFrames(10);
    EXPECT_EQ(childOf<FaceBookLoginFaild>(title), nullptr);

    FacebookSimulatedPlugin::answer(0, "success");
    FaceBookLoginSuccess* success = childOf<FaceBookLoginSuccess>(title);
    ASSERT_NE(success, nullptr);
    runFrames(90);  // into its loop
    // The first login's 50 coins are shown over it; the reward dialog takes
    // every touch until it has gone.
    runFrames(60 * 4);
    auto* next = dynamic_cast<engine::Button*>(success->findDescendantByName("continue"));
    ASSERT_NE(next, nullptr);
    tap(next);
    runFrames(10);
    EXPECT_TRUE(success->isClosing());
    // The button is switched off as soon as closing begins, so a second tap can't start it over.
    EXPECT_FALSE(next->isTouchEnabled());
    // With the 10 frames above this makes 70 since the tap, enough for the one-second closing to
    // finish.
    runFrames(60);
    EXPECT_EQ(childOf<FaceBookLoginSuccess>(title), nullptr) << "gone a second after its closing frames began";
}

TEST_F(TitleSocialLoginTest, AMissingPlugInLeavesTheLoginButtonInert) {
    // A Java side without the plug-in's class: every look-up fails.
    class NoPlugin : public engine::JavaPeer {
        // Only calls to the plug-in's class are refused. Other static calls are reported as
        // handled with the result false, so the rest of the title still gets its answers.
        bool onStaticCall(const engine::JavaCall& call, bool& result) override {
            result = false;
            return call.className != "org/Plugin/Facebook/FacebookPlugin";
        }
    };
    // Must come before showTitle(), because the title already asks the plug-in for the login state
    // while it is being shown.
    engine::JavaBridge::setPeer(std::make_shared<NoPlugin>());
    MainScene* title = showTitle();
    expectLoggedIn(title, false);
    // Comparing the number of children catches any dialog or other layer that the press might add,
    // whatever its type.
    const size_t children = title->getChildrenCount();
    title->onFacebookLogin();
    // Two seconds, twice what the desktop plug-in takes to answer a login, so a late reaction
    // would show.
    runFrames(120);
    expectLoggedIn(title, false);
    EXPECT_EQ(title->getChildrenCount(), children);
}

TEST_F(TitleSocialLoginTest, OnlyTheShownTitleListens) {
    MainScene* title = showTitle();
    // A reference to the live list, not a copy, so the second count sees the title's removal.
    const auto& observers = FacebookMgr::GetInstance()->getObservers();
    EXPECT_EQ(std::count(observers.begin(), observers.end(), static_cast<Observer*>(title)), 1);
    run(engine::Scene::create());
    EXPECT_EQ(std::count(observers.begin(), observers.end(), static_cast<Observer*>(title)), 0);
    FacebookSimulatedPlugin::answer(0, "success");  // nobody to tell: nothing happens
    // Reading true, the default, shows that no title took the answer as a first login.
    EXPECT_TRUE(store().getBoolForKey("FacebookFirstLogin", true));
}

namespace {
// Observer that appends its name, the event and the text to a list shared by several recorders, so
// one comparison shows both who heard and in what order: recorder a told (0, "x") adds "a:0x". It
// can also remove another observer in the middle of a notification.
struct Recorder : Observer {
    std::vector<std::string>* heard;
    std::string name;
    Subject* subject = nullptr;
    Observer* removeOnNotify = nullptr;
    Recorder(std::vector<std::string>* h, std::string n) : heard(h), name(std::move(n)) {}
    void OnNotify(int event, const std::string& text) override {
        heard->push_back(name + ":" + std::to_string(event) + text);
        // subject must be set whenever removeOnNotify is, since it is used here without a check.
        if (removeOnNotify) subject->DelObserver(removeOnNotify);
    }
};
}  // namespace

TEST(SubjectTest, ObserversHearInOrderAndRemovedOnesNoMore) {
    std::vector<std::string> heard;
    Subject subject;
    Recorder a(&heard, "a"), b(&heard, "b"), c(&heard, "c");
    subject.AddObserver(&a);
    // A null observer must do no harm: the notifications below run past it and nothing is heard
    // from it.
    subject.AddObserver(nullptr);
    subject.AddObserver(&b);
    subject.AddObserver(&c);
    subject.AddObserver(&a);  // twice: hears twice
    a.subject = &subject;
    a.removeOnNotify = &b;  // a removes b while being told
    // The order is a, b, c, a. The first a removes b before its turn, so b hears nothing, while c
    // and the second a are still reached. That second a asks to remove b again, which has no
    // effect.
    subject.NotifyObserver(0, "x");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:0x", "c:0x", "a:0x"}));
    // Removing takes out one entry, not both. The first a goes, leaving c before a, which is the
    // order heard below.
    subject.DelObserver(&a);  // the first of the two entries
    heard.clear();
    a.removeOnNotify = nullptr;
    subject.NotifyObserver(2, "");
    EXPECT_EQ(heard, (std::vector<std::string>{"c:2", "a:2"}));
}

TEST_F(TitleSocialLoginTest, TheDesktopPlugInAnswersALoginAfterASecond) {
    // Replaces the silent Java side from SetUp with one that answers by itself, so this test never
    // calls answer().
    SimulatedJavaSide::install(SimulatedJavaSide::Mode::Desktop);
    MainScene* title = showTitle();
    title->onFacebookLogin();
    // No answer yet after 59 frames; two more pass the one-second mark and the login is there.
    runFrames(59);
    expectLoggedIn(title, false);
    runFrames(2);
    expectLoggedIn(title, true);
    EXPECT_NE(childOf<FaceBookLoginSuccess>(title), nullptr);
    title->onFacebookLogin();
    // A logout is answered much faster than a login: two frames are enough.
    runFrames(2);
    expectLoggedIn(title, false);
}
