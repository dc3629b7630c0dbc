#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

/// Rewarded video placements handed to the Java side.
enum VideoType {
    VIDEO_COIN = 0,      // coin videos: tasks, shop, video offer, slot machine coins
    VIDEO_LIFE = 1,      // lives dialog
    VIDEO_IN_LEVEL = 2,  // out-of-moves and defeat dialogs, board rewards
    VIDEO_SPIN = 3,      // slot-machine video spin, the map's spin hint
    VIDEO_PROP = 5,      // buy-booster dialog (availability only)
};

/// Interstitial placements.
enum InterstitialType {
    INTERS_TITLE = 1,       // title (load), closing the daily reward after a claim
    INTERS_WIN = 2,         // leaving the win sequence to the map (show), win dialog (load)
    INTERS_LEAVE_LEVEL = 3, // leaving a level for the map (show), end of a level (load)
};

/// Native advert placements.
enum NativeADType {
    NATIVE_SHOP = 0,
    NATIVE_BACK_KEY = 2,    // back key on the map and in a level, closing the settings
    NATIVE_WIN = 3,
    NATIVE_DEFEAT = 4,
    NATIVE_TITLE_BACK = 5,  // back key on the title; never gated
    NATIVE_MAP = 7,         // advert-offer dialog and the map's dialogs
    NATIVE_TASK = 8,
    NATIVE_SLOT = 9,
};

/// The game's way to adverts and analytics. Adverts are held back until
/// the player has won five levels; rewarded videos never are (the player
/// asks for them). A video request and an availability request are
/// remembered one of each at a time, the latest winning, and each is
/// answered at most once. The object that asked is kept alive until its
/// answer comes or another request replaces it, so an answer that comes
/// after its dialog has closed never reaches a freed object.
class SDKUtil {
public:
    static SDKUtil* getInstance();

    void addInterstitialEvent(InterstitialType type);
    void loadInterstitial(InterstitialType type);
    void addNativeEvent(NativeADType type);
    void hideNative(NativeADType type);
    bool hasNative(NativeADType type);

    /// Asks whether a video is available; callback receives 1 when it is.
    template <class T>
    void hasVideo(T* target, void (T::*callback)(int), VideoType type) {
        askAvailability(target, [target, callback](int result) { (target->*callback)(result); }, type);
    }
    /// Shows the loading overlay and starts a video; callback runs when it
    /// was watched to the end.
    template <class T>
    void playVideo(T* target, void (T::*callback)(), VideoType type) {
        startVideo(target, [target, callback]() { (target->*callback)(); }, type);
    }
    void askAvailability(engine::Ref* target, std::function<void(int)> callback, VideoType type);
    void startVideo(engine::Ref* target, std::function<void()> callback, VideoType type);

    void addVideoEvent(VideoType type);
    void getVideoResult(int result);
    void getHasResult(int result);
    /// What the two native callback entries call.
    static void OnGetVideoResponse(int result, int other);
    static void OnGetHasResponse(int result, int other);

    void startLevel(int level);
    void finishLevel(int level);
    void failLevel(int level);
    void addUserEvent(const std::string& name, const std::string& value);
    void gotoRate();

    /// The overlay shown while a video starts; nullptr once it is gone.
    engine::Node* getLoadingOverlay() const;
    /// Forgets both requests and the overlay (tests).
    void clearRequests();

private:
    SDKUtil() = default;
    void showLoadingOverlay();

    engine::RefPtr<engine::Ref> videoTarget_;
    std::function<void()> videoCallback_;
    engine::RefPtr<engine::Ref> availabilityTarget_;
    std::function<void(int)> availabilityCallback_;
    engine::RefPtr<engine::Node> loadingOverlay_;
};
