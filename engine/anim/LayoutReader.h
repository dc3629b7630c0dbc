#pragma once

#include <memory>
#include <string>

#include "engine/anim/TimelineData.h"

namespace engine {

class Node;
class Timeline;

/// Reads layout files (".csb", our JSON format of docs/formats.md): the node
/// tree, built by node type with the file's names, and its timeline. Files
/// are found through the content roots; a missing or malformed file gives
/// nullptr and one log line.
class LayoutReader {
public:
    /// A new node tree of the file; autoreleased.
    static Node* createNode(const std::string& path);
    /// A new timeline of the file, not yet running; autoreleased. Run it on
    /// the root made by createNode() of the same file.
    static Timeline* createTimeline(const std::string& path);

    /// The same from text (tests and tools); `name` is used in log lines.
    static Node* createNodeFromString(const std::string& text, const std::string& name);
    static Timeline* createTimelineFromString(const std::string& text, const std::string& name);

    /// The parsed timeline of a file, shared by every timeline made from it.
    static std::shared_ptr<const TimelineData> readTimelineData(const std::string& path);
    /// Starts decoding, on the texture cache's workers, every picture file
    /// the layout (and the layouts it nests) shows, so that making it later
    /// finds them in the cache instead of decoding them in that frame.
    static void preloadPictures(const std::string& path);
    /// Forgets the files read so far (they are read again on next use).
    static void clearCache();
};

}  // namespace engine
