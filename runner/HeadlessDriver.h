#pragma once

#include <cstdint>
#include <cstdio>
#include <istream>
#include <memory>

#include "engine/render/Renderer.h"
#include "runner/Options.h"
#include "runner/Protocol.h"

namespace runner {

/// The automation protocol's loop: one JSON request per line in, one JSON
/// answer per line out, frames of exactly 1/60 s of virtual time on demand.
class HeadlessDriver : public DriverControl {
public:
    static constexpr int kFramesPerSecond = 60;
    /// Longest request line the driver reads; a longer one is refused whole.
    static constexpr size_t kMaxRequestBytes = 1 << 20;

    HeadlessDriver(std::unique_ptr<engine::Renderer> renderer, std::FILE* out);
    /// Takes the renderer back from the Director, which must not draw with it
    /// once it is gone.
    ~HeadlessDriver() override;
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    /// Answers requests until quit or the end of input (which counts as quit);
    /// then runs the destruction callback. Returns the exit code.
    int run(std::istream& in);

    double advance(double seconds) override;
    double totalTime() const override;
    void clockWasSet() override;
    void quit() override { quitRequested_ = true; }
    engine::Renderer& renderer() override { return *renderer_; }
    void setInBackground(bool background) override { inBackground_ = background; }

private:
    void runFrame();
    void shutdown();

    std::unique_ptr<engine::Renderer> renderer_;
    std::FILE* out_;
    bool quitRequested_ = false;
    bool inBackground_ = false;

    // Virtual time is counted in whole frames, so it never drifts; the
    // seconds asked for are summed apart, and each advance runs up to the
    // frame nearest to that sum.
    uint64_t frames_ = 0;
    double requestedSeconds_ = 0;

    // The device clock is recomputed from where it was last set plus the
    // frames since, rather than summing 1/60 s steps that would round.
    double clockBaseSeconds_ = 0;
    uint64_t clockBaseFrame_ = 0;
};

}  // namespace runner
