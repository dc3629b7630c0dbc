// Requests about the app around the scenes: the store, the application
// callbacks, what was played and logged, and quitting.
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "runner/Protocol.h"

namespace runner {

namespace {

// Reads the key for both store requests. An empty key is refused here, before the store is
// touched.
std::string storeKey(const Request& request) {
    std::string key = request.getString("key");
    if (key.empty()) throw RequestError("field 'key' must not be empty");
    return key;
}

// The type field picks the getter, and the default is read in that same type. It is an argument of
// the getter, so it is taken from the request even when the key already has a value.
void handleStoreGet(const Request& request, Answer& answer, DriverControl&) {
    std::string key = storeKey(request);
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    if (request.getChoice("type", {"int", "bool"}) == "int") {
        answer.set("value", store.getIntegerForKey(key, request.getInt32("default")));
    } else {
        answer.set("value", store.getBoolForKey(key, request.getBool("default")));
    }
}

void handleStoreSet(const Request& request, Answer&, DriverControl&) {
    std::string key = storeKey(request);
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // Only the chosen branch runs, so "value" is read as an integer or as a bool, not as both.
    bool written = request.getChoice("type", {"int", "bool"}) == "int"
                       ? store.setIntegerForKey(key, request.getInt32("value"))
                       : store.setBoolForKey(key, request.getBool("value"));
    // The value is kept and retried, but the caller asked for a stored value
    // and must hear that it is not on disk yet.
    if (!written) throw RequestError("the write of '" + key + "' failed; it is kept in memory and retried");
}

void handleApp(const Request& request, Answer&, DriverControl& driver) {
    std::string event = request.getChoice("event", {"background", "foreground"});
    engine::Application* app = engine::Application::getInstance();
    if (!app) throw RequestError("there is no application object");
    // The two branches mirror each other: the driver's background flag is set after the game's
    // callback and cleared before it. On the headless driver, frames requested while the flag is
    // set move the device clock but do not run the game's main loop.
    if (event == "background") {
        app->applicationDidEnterBackground();
        driver.setInBackground(true);
    } else {
        driver.setInBackground(false);
        app->applicationWillEnterForeground();
    }
}

void handleSounds(const Request&, Answer& answer, DriverControl&) {
    rapidjson::Value list(rapidjson::kArrayType);
    for (const engine::PlayedSound& sound : engine::AudioEngine::getInstance().takePlayed()) {
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("path", answer.string(sound.path), answer.allocator());
        entry.AddMember("music", sound.music, answer.allocator());
        entry.AddMember("loop", sound.loop, answer.allocator());
        // PushBack moves the entry into the list and leaves it null, which is why each sound
        // builds a new object.
        list.PushBack(entry, answer.allocator());
    }
    // A rapidjson value cannot be copied, so the finished array has to be moved into the answer.
    answer.set("sounds", std::move(list));
    // What is sounding now, so a script sees the music pause and resume and
    // the effects stop when the player switches them off.
    const engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    rapidjson::Value music(rapidjson::kObjectType);
    music.AddMember("path", answer.string(audio.getBackgroundMusicPath()), answer.allocator());
    music.AddMember("playing", audio.isBackgroundMusicPlaying(), answer.allocator());
    music.AddMember("paused", audio.isBackgroundMusicPaused(), answer.allocator());
    answer.set("musicState", std::move(music));
    answer.set("effectsPlaying", audio.getPlayingEffectCount());
}

// With nothing logged, "lines" is still present as an empty array.
void handleLog(const Request&, Answer& answer, DriverControl&) {
    rapidjson::Value list(rapidjson::kArrayType);
    for (const std::string& line : engine::takeLogLines()) list.PushBack(answer.string(line), answer.allocator());
    answer.set("lines", std::move(list));
}

// The headless driver looks at its quit flag between request lines, so the answer to this request
// is written before the shutdown begins.
void handleQuit(const Request&, Answer&, DriverControl& driver) { driver.quit(); }

// Initialising this constant is what registers the handlers, before any request is read. The chain
// stops at the first registration that returns false, and the ones after it are then not made.
const bool registered = registerRequest("store_get", handleStoreGet) &&
                        registerRequest("store_set", handleStoreSet) &&
                        registerRequest("app", handleApp) &&
                        registerRequest("sounds", handleSounds) &&
                        registerRequest("log", handleLog) &&
                        registerRequest("quit", handleQuit);

}  // namespace

}  // namespace runner
