#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Texture2D;

/// Textures by content path. A texture stays in the cache (one reference)
/// until removed; removeUnusedTextures() drops those nobody else holds.
class TextureCache {
public:
    static TextureCache& getInstance();

    /// Loads a PNG through the content roots, or returns the cached one.
    /// nullptr with a log line when the file is missing or not a PNG.
    Texture2D* addImage(const std::string& path);
    /// Decodes the PNG on a worker thread; the callback runs on the main
    /// thread in a later frame (from the Director's scheduler) with the
    /// texture, or nullptr when it failed. A cached texture also answers in
    /// a later frame, never inside this call.
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);
    /// Drops the pending callbacks of loads still running (they still fill
    /// the cache).
    void unbindAllImageAsync();
    /// In deterministic mode (the default, for the headless driver and
    /// tests) every async load completes exactly one frame after it was
    /// asked for, waiting for the worker if needed, so a run does not depend
    /// on thread timing. The desktop program turns it off: loads then
    /// complete in the first frame after their decode finished.
    void setDeterministicAsync(bool on);
    /// Completes every async load now (tests and shutdown).
    void waitForAsyncLoads();
    /// Lets the decodes in flight finish and ends the loader's threads (their
    /// answers are delivered as usual); the next async load starts new ones.
    /// Call before fork(): threads do not survive it, so a child that loads
    /// asynchronously then starts threads of its own.
    void stopWorkers();
    /// Delivers finished loads; the Director's scheduler calls it each frame.
    void processAsyncCompletions();

    Texture2D* getTextureForKey(const std::string& path) const;
    /// Adds a texture made elsewhere under a key (e.g. generated pictures).
    void addTexture(const std::string& key, Texture2D* texture);
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const;

    class Impl;

private:
    TextureCache();
    ~TextureCache();
    void deliver(uint64_t frame);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
