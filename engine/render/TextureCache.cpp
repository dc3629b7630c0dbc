#include "engine/render/TextureCache.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/PngImage.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
constexpr const char* kAsyncTimerKey = "engine.TextureCache.async";

// Reads, decodes and premultiplies through the content roots; FileUtils
// only reads files, so this is safe off the main thread while nobody changes
// the roots. An async load thus leaves the main thread nothing per pixel.
bool loadImage(const std::string& path, PngImage& image, std::string& error) {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        error = "no such file";
        return false;
    }
    auto bytes = FileUtils::readWholeFile(full);
    if (!bytes) {
        error = "cannot read " + full;
        return false;
    }
    if (!decodePng(*bytes, image, error)) return false;
    premultiplyAlpha(image.rgba.data(), image.rgba.size() / 4);
    return true;
}
}  // namespace

class TextureCache::Impl {
public:
    struct Job {
        std::string path;
        std::function<void(Texture2D*)> callback;
        uint64_t requestFrame = 0;
        bool cached = false;   // answered from the cache, nothing to decode
        bool done = false;     // decoded (or failed), guarded by mutex
        bool ok = false;
        PngImage image;
        std::string error;
    };

    std::map<std::string, RefPtr<Texture2D>> textures;

    std::mutex mutex;
    std::condition_variable wake, finished;
    std::deque<std::shared_ptr<Job>> pending;   // in request order (main thread's view)
    std::deque<std::shared_ptr<Job>> toDecode;  // worker's queue
    std::vector<std::thread> workers;
    bool stopping = false;
    bool deterministic = true;

    ~Impl() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (auto& w : workers) w.join();
    }

    // A few decoders side by side: a loading screen asks for many pictures
    // at once. Answers still come in the order they were asked for.
    void startWorkers() {
        if (!workers.empty()) return;
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        for (unsigned i = 0; i < n; ++i) workers.emplace_back([this] { run(); });
    }

    // The load that decodes this picture, if one is waiting; mutex held.
    std::shared_ptr<Job> queuedJob(const std::string& path) const {
        for (auto& queued : pending)
            if (!queued->cached && queued->path == path) return queued;
        return nullptr;
    }

    // A picture asked for now that an async load has queued is not decoded
    // twice: one no worker has begun is decoded here, one a worker is on is
    // waited for. Its answer still comes from the cache in a later frame.
    bool takeQueued(const std::string& path, PngImage& image, std::string& error, bool& ok) {
        std::unique_lock<std::mutex> lock(mutex);
        std::shared_ptr<Job> job = queuedJob(path);
        if (!job) return false;
        auto waiting = std::find(toDecode.begin(), toDecode.end(), job);
        if (waiting != toDecode.end()) {
            toDecode.erase(waiting);
            decodeHere(*job, lock);
        }
        // While a thread decodes it, this one decodes what no thread has
        // begun, instead of only waiting.
        while (!job->done) {
            if (toDecode.empty()) {
                finished.wait(lock, [&] { return job->done || !toDecode.empty(); });
                continue;
            }
            std::shared_ptr<Job> other = toDecode.front();
            toDecode.pop_front();
            decodeHere(*other, lock);
        }
        ok = job->ok;
        error = job->error;
        image = std::move(job->image);
        return true;
    }

    // Decodes a job taken off the queue on the calling thread; mutex held
    // on entry and on return, not while decoding.
    void decodeHere(Job& job, std::unique_lock<std::mutex>& lock) {
        lock.unlock();
        PngImage image;
        std::string error;
        bool ok = loadImage(job.path, image, error);
        lock.lock();
        job.image = std::move(image);
        job.error = std::move(error);
        job.ok = ok;
        job.done = true;
        finished.notify_all();
    }

    // Lets the queued decodes finish, then ends the threads; the next async
    // load starts new ones.
    void stopWorkers() {
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] {
                for (auto& job : pending)
                    if (!job->done) return false;
                return true;
            });
            stopping = true;
        }
        wake.notify_all();
        for (auto& w : workers) w.join();
        workers.clear();
        std::lock_guard<std::mutex> lock(mutex);
        stopping = false;
    }

    void run() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !toDecode.empty(); });
                if (stopping) return;
                job = toDecode.front();
                toDecode.pop_front();
            }
            PngImage image;
            std::string error;
            bool ok = loadImage(job->path, image, error);
            {
                std::lock_guard<std::mutex> lock(mutex);
                job->image = std::move(image);
                job->error = std::move(error);
                job->ok = ok;
                job->done = true;
            }
            finished.notify_all();
        }
    }
};

TextureCache& TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();  // lives for the process
    return *cache;
}

TextureCache::TextureCache() : impl_(std::make_unique<Impl>()) {}
TextureCache::~TextureCache() = default;

Texture2D* TextureCache::addImage(const std::string& path) {
    if (auto* t = getTextureForKey(path)) return t;
    PngImage image;
    std::string error;
    bool ok = false;
    if (!impl_->takeQueued(path, image, error, ok)) ok = loadImage(path, image, error);
    if (!ok) {
        logWarning("TextureCache: cannot load \"%s\": %s", path.c_str(), error.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithPremultipliedRGBA(image.width, image.height, std::move(image.rgba));
    if (!texture) return nullptr;
    texture->setPath(path);
    impl_->textures[path] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback) {
    auto job = std::make_shared<Impl::Job>();
    job->path = path;
    job->callback = std::move(callback);
    job->requestFrame = Director::getInstance().getTotalFrames();
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // A picture already cached, or already asked for, is not decoded
        // again: the earlier load answers first and fills the cache.
        if (getTextureForKey(path) || impl_->queuedJob(path)) {
            job->cached = true;
            job->done = true;
        }
        impl_->pending.push_back(job);
        if (!job->cached) impl_->toDecode.push_back(job);
    }
    if (!job->cached) {
        impl_->startWorkers();
        impl_->wake.notify_all();
    }
    Scheduler& scheduler = Director::getInstance().getScheduler();
    if (!scheduler.isScheduled(this, kAsyncTimerKey))
        scheduler.schedule(this, nullptr, [this](float) { processAsyncCompletions(); }, 0,
                           Scheduler::kRepeatForever, 0, kAsyncTimerKey);
}

void TextureCache::unbindAllImageAsync() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    for (auto& job : impl_->pending) job->callback = nullptr;
}

void TextureCache::setDeterministicAsync(bool on) { impl_->deterministic = on; }

void TextureCache::processAsyncCompletions() { deliver(Director::getInstance().getTotalFrames()); }

void TextureCache::deliver(uint64_t frame) {
    for (;;) {
        std::shared_ptr<Impl::Job> job;
        {
            std::unique_lock<std::mutex> lock(impl_->mutex);
            if (impl_->pending.empty()) break;
            auto front = impl_->pending.front();
            if (front->requestFrame >= frame) break;  // never in the frame that asked
            if (!front->done) {
                if (!impl_->deterministic) break;
                impl_->finished.wait(lock, [&] { return front->done; });
            }
            job = front;
            impl_->pending.pop_front();
        }
        Texture2D* texture = getTextureForKey(job->path);
        // Its pixels went to a use on this thread, and that texture has been
        // removed since: decoded again, as for a load asked for now.
        if (!texture && job->ok && job->image.rgba.empty()) texture = addImage(job->path);
        if (!texture && job->ok) {
            texture = Texture2D::createWithPremultipliedRGBA(job->image.width, job->image.height, std::move(job->image.rgba));
            if (texture) {
                texture->setPath(job->path);
                impl_->textures[job->path] = texture;
            }
        } else if (!texture) {
            logWarning("TextureCache: cannot load \"%s\": %s", job->path.c_str(), job->error.c_str());
        }
        if (job->callback) job->callback(texture);
    }
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->pending.empty())
        Director::getInstance().getScheduler().unschedule(this, kAsyncTimerKey);
}

void TextureCache::stopWorkers() { impl_->stopWorkers(); }

void TextureCache::waitForAsyncLoads() {
    {
        std::unique_lock<std::mutex> lock(impl_->mutex);
        impl_->finished.wait(lock, [&] {
            for (auto& job : impl_->pending)
                if (!job->done) return false;
            return true;
        });
    }
    deliver(UINT64_MAX);
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = impl_->textures.find(path);
    return it == impl_->textures.end() ? nullptr : it->second.get();
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (!texture) return;
    texture->setPath(key);
    impl_->textures[key] = texture;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = impl_->textures.begin(); it != impl_->textures.end(); ++it)
        if (it->second.get() == texture) {
            impl_->textures.erase(it);
            return;
        }
}

void TextureCache::removeTextureForKey(const std::string& path) { impl_->textures.erase(path); }

void TextureCache::removeUnusedTextures() {
    for (auto it = impl_->textures.begin(); it != impl_->textures.end();) {
        // One reference is the cache's own; an autoreleased texture made this
        // frame may hold one more from the pool.
        Texture2D* t = it->second.get();
        int held = t->getReferenceCount() - (AutoreleasePool::getInstance().contains(t) ? 1 : 0);
        if (held <= 1)
            it = impl_->textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { impl_->textures.clear(); }

size_t TextureCache::getTextureCount() const { return impl_->textures.size(); }

}  // namespace engine
