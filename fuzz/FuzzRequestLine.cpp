// The automation protocol's request line, answered by the real handlers on
// an empty scene.
#include "engine/render/Renderer.h"
#include "fuzz/FuzzSupport.h"
#include "runner/Protocol.h"

namespace {

class FuzzDriver : public runner::DriverControl {
public:
    double advance(double seconds) override {
        // A fuzzer asking for a year of frames would only measure patience.
        time_ += seconds > 0 && seconds < 1 ? seconds : 0;
        return time_;
    }
    double totalTime() const override { return time_; }
    void clockWasSet() override {}
    void quit() override {}
    void setInBackground(bool) override {}
    engine::Renderer& renderer() override { return renderer_; }

private:
    double time_ = 0;
    engine::NullRenderer renderer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    static FuzzDriver driver;
    std::string line = fuzz::text(data, size);
    // Requests that write files or end the process are the driver's job, not
    // the parser's; the rest run for real.
    if (line.find("screenshot") != std::string::npos || line.find("quit") != std::string::npos) return 0;
    runner::answerLine(line, driver);
    return 0;
}
