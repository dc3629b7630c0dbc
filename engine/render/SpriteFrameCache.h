#pragma once

#include <memory>
#include <string>

namespace engine {

class SpriteFrame;

/// Sprite frames by name, read from texture-packer property lists (".plist"
/// beside its ".png"). A name loaded twice keeps the first frame.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    /// Reads the sheet; its texture is the plist's own texture file name
    /// (beside the plist) or, failing that, the plist's path with ".png".
    /// False with a log line when the plist or its texture is missing or
    /// malformed; frames already read stay.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    bool addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath);
    bool isSpriteFramesWithFileLoaded(const std::string& plistPath) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// nullptr (no log line) when there is no such frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plistPath);
    /// Drops frames nobody else holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const;

    class Impl;

private:
    SpriteFrameCache();
    ~SpriteFrameCache();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
