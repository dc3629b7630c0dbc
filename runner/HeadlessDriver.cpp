#include "runner/HeadlessDriver.h"

#include <cmath>
#include <string>

#include "engine/base/DeviceClock.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"

namespace runner {

HeadlessDriver::HeadlessDriver(std::unique_ptr<engine::Renderer> renderer, std::FILE* out)
    : renderer_(std::move(renderer)), out_(out) {
    engine::Director::getInstance().setRenderer(renderer_.get());
    clockWasSet();
}

HeadlessDriver::~HeadlessDriver() {
    engine::Director& director = engine::Director::getInstance();
    if (director.getRenderer() == renderer_.get()) director.setRenderer(nullptr);
}

namespace {

// Reads one line, keeping at most `limit` bytes of it; the rest of an
// overlong line is read and thrown away, so it can neither fill the memory
// nor run into the next request. False at the end of the input.
bool readBoundedLine(std::istream& in, std::string& line, size_t limit, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    for (;;) {
        int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n') return true;
        if (line.size() < limit) {
            line.push_back(static_cast<char>(c));
        } else {
            tooLong = true;
        }
    }
}

}  // namespace

int HeadlessDriver::run(std::istream& in) {
    std::string line;
    bool tooLong = false;
    while (!quitRequested_ && readBoundedLine(in, line, kMaxRequestBytes, tooLong)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string answer = tooLong ? Answer::errorLine("request line longer than " +
                                                         std::to_string(kMaxRequestBytes) + " bytes; refused")
                                     : answerLine(line, *this);
        answer.push_back('\n');
        std::fwrite(answer.data(), 1, answer.size(), out_);
        std::fflush(out_);
    }
    shutdown();
    return 0;
}

double HeadlessDriver::advance(double seconds) {
    requestedSeconds_ += seconds;
    auto target = static_cast<uint64_t>(std::llround(requestedSeconds_ * kFramesPerSecond));
    while (frames_ < target) runFrame();
    return totalTime();
}

double HeadlessDriver::totalTime() const {
    return static_cast<double>(frames_) / kFramesPerSecond;
}

void HeadlessDriver::clockWasSet() {
    clockBaseSeconds_ = engine::DeviceClock::getInstance().nowSeconds();
    clockBaseFrame_ = frames_;
}

void HeadlessDriver::runFrame() {
    ++frames_;
    // In the background the frame loop stands still, but time passes, as on
    // a phone.
    if (!inBackground_) engine::Director::getInstance().mainLoop(1.0f / kFramesPerSecond);

    // The frame loop moves the device clock by its (float) frame time; set it
    // to the exact time after every frame so that a day of frames still ends
    // on the second, and so that it moves in the background too.
    engine::DeviceClock& clock = engine::DeviceClock::getInstance();
    double target = clockBaseSeconds_ + static_cast<double>(frames_ - clockBaseFrame_) / kFramesPerSecond;
    clock.advance(target - clock.nowSeconds());
}

void HeadlessDriver::shutdown() {
    if (engine::Application* app = engine::Application::getInstance()) app->applicationWillTerminate();
    engine::Director::getInstance().end();
    engine::KeyValueStore::getInstance().close();
}

}  // namespace runner
