// Layout files and their timelines.
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Node.h"
#include "fuzz/FuzzSupport.h"

// Builds a node tree and then a timeline from the same text, and plays the timeline on the node
// for three half-second steps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    std::string text = fuzz::text(data, size);
    if (engine::Node* node = engine::LayoutReader::createNodeFromString(text, "fuzz.csb")) {
        // Held while the timeline runs on it.
        node->retain();
        if (engine::Timeline* timeline = engine::LayoutReader::createTimelineFromString(text, "fuzz.csb")) {
            node->runAction(timeline);
            for (int i = 0; i < 3; ++i) node->update(0.5f);
        }
        node->release();
    }
    return 0;
}
