#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

constexpr const char* kDeliverTimerKey = "engine.HttpClient.deliver";
// An answer longer than this is cut off and the request fails: nothing we
// ask for is that big, and a runaway server must not fill the memory.
constexpr size_t kMaxResponseBytes = 1 << 20;
// How long the worker sleeps in one poll when nothing happens; a wake-up
// (a new request, a cancel) ends the sleep at once.
constexpr int kPollMilliseconds = 1000;

/// What the worker thread works on. It holds copies of what it sends and
/// plain fields for what it receives; reference-counted objects are touched
/// on the main thread only.
struct Job {
    RefPtr<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url, body;
    std::string received;
    char error[CURL_ERROR_SIZE] = {0};
    bool tooLong = false;
    CURLcode result = CURLE_OK;
    long code = 0;

    ~Job() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

size_t receive(char* data, size_t size, size_t count, void* user) {
    Job* job = static_cast<Job*>(user);
    size_t bytes = size * count;
    if (job->received.size() + bytes > kMaxResponseBytes) {
        job->tooLong = true;
        return 0;  // makes curl stop with a write error
    }
    job->received.append(data, bytes);
    return bytes;
}

bool setUp(Job& job) {
    job.easy = curl_easy_init();
    if (!job.easy) return false;
    CURL* e = job.easy;
    curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    // Only web addresses: a setting or a redirect must never make the client
    // read a file or speak another protocol.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(job.request->getTimeout() * 1000));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(job.request->getConnectTimeout() * 1000));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.error);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
    if (job.request->getRequestType() == HttpRequest::Type::POST) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, job.body.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, long(job.body.size()));
    }
    for (const std::string& line : job.request->getHeaders()) job.headers = curl_slist_append(job.headers, line.c_str());
    // The body goes with the headers; no waiting for a "100 Continue".
    job.headers = curl_slist_append(job.headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, job.headers);
    return true;
}

}  // namespace

class HttpClient::Impl {
public:

    void startWorker() {
        if (worker.joinable()) return;
        if (!multi) multi = curl_multi_init();
        stop = false;
        worker = std::thread([this] { run(); });
    }

    /// Ends the worker at once (a wake-up ends its poll) and takes back
    /// every job it held.
    void stopWorker() {
        if (!worker.joinable()) return;
        stop = true;
        curl_multi_wakeup(multi);
        worker.join();
        for (auto& job : active) {
            curl_multi_remove_handle(multi, job->easy);
            incoming.push_back(std::move(job));
        }
        active.clear();
    }

    void run() {
        while (!stop) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                for (auto& job : incoming) {
                    curl_multi_add_handle(multi, job->easy);
                    active.push_back(std::move(job));
                }
                incoming.clear();
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Job* done = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&done));
                done->result = msg->data.result;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &done->code);
                curl_multi_remove_handle(multi, msg->easy_handle);
                auto it = std::find_if(active.begin(), active.end(), [&](auto& j) { return j.get() == done; });
                if (it == active.end()) continue;
                std::lock_guard<std::mutex> lock(mutex);
                completed.push_back(std::move(*it));
                active.erase(it);
            }
            if (stop) break;
            curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
        }
    }

    std::mutex mutex;
    std::vector<std::unique_ptr<Job>> incoming;   // guarded by mutex
    std::vector<std::unique_ptr<Job>> completed;  // guarded by mutex
    std::vector<std::unique_ptr<Job>> active;     // the worker's own
    CURLM* multi = nullptr;
    std::thread worker;
    std::atomic<bool> stop{false};
    size_t pending = 0;       // main thread: sent, not yet delivered
    uint64_t generation = 0;  // main thread: bumped by every cancel
};

HttpClient& HttpClient::getInstance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) { curl_global_init(CURL_GLOBAL_DEFAULT); }

HttpClient::~HttpClient() {
    // The process is ending: the worker stops, and what it still held is
    // left to the process (its callbacks may hold scene objects whose
    // owners are already gone).
    impl_->stopWorker();
    for (auto* list : {&impl_->incoming, &impl_->completed})
        for (auto& job : *list) (void)job.release();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    auto job = std::make_unique<Job>();
    job->request = request;
    job->url = request->getUrl();
    job->body = request->getRequestData();
    bool ready = setUp(*job);
    ++impl_->pending;
    if (!ready) {
        std::snprintf(job->error, sizeof job->error, "the HTTP client could not be set up");
        job->result = CURLE_FAILED_INIT;
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->completed.push_back(std::move(job));
    } else {
        impl_->startWorker();
        {
            std::lock_guard<std::mutex> lock(impl_->mutex);
            impl_->incoming.push_back(std::move(job));
        }
        curl_multi_wakeup(impl_->multi);
    }
    Scheduler& scheduler = Director::getInstance().getScheduler();
    if (!scheduler.isScheduled(this, kDeliverTimerKey))
        scheduler.schedule(this, nullptr, [this](float) { processResponses(); }, 0, Scheduler::kRepeatForever, 0,
                           kDeliverTimerKey);
}

void HttpClient::cancelAll() {
    impl_->stopWorker();
    size_t dropped = impl_->pending;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->incoming.clear();
        impl_->completed.clear();
    }
    impl_->pending = 0;
    ++impl_->generation;
    Director::getInstance().getScheduler().unschedule(this, kDeliverTimerKey);
    if (dropped) log("HttpClient: %zu request(s) cancelled", dropped);
}

size_t HttpClient::pendingCount() const { return impl_->pending; }

void HttpClient::processResponses() {
    std::vector<std::unique_ptr<Job>> done;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        done.swap(impl_->completed);
    }
    const uint64_t generation = impl_->generation;
    for (auto& job : done) {
        // A callback that cancelled everything takes the rest with it.
        if (impl_->generation != generation) break;
        --impl_->pending;
        RefPtr<HttpResponse> response(new HttpResponse(job->request.get()));
        response->release();  // the RefPtr holds the only reference
        bool answered = job->result == CURLE_OK;
        response->setSucceed(answered);
        response->setResponseCode(job->code);
        response->responseData() = std::move(job->received);
        if (!answered) {
            std::string why = job->tooLong ? "the answer is longer than the client accepts"
                              : job->error[0] ? job->error
                                              : curl_easy_strerror(job->result);
            response->setErrorBuffer(why);
        }
        if (const HttpRequest::Callback& callback = job->request->getResponseCallback()) callback(this, response.get());
    }
    if (impl_->pending == 0) Director::getInstance().getScheduler().unschedule(this, kDeliverTimerKey);
}

}  // namespace engine
