#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/anim/ArmatureData.h"

namespace engine {

/// Armature files registered by the game, by armature name. An armature with
/// base path B is B + ".ExportJson" with the sprite sheet B + "0.plist" and
/// its texture B + "0.png" (docs/formats.md).
class ArmatureCache {
public:
    static ArmatureCache& getInstance();

    /// Reads the armature now; `path` is B + ".ExportJson" (or B). False with
    /// a log line when the file is missing or malformed; a missing sheet is
    /// logged too, the armature then plays but shows no pictures.
    bool addArmatureFile(const std::string& path);
    /// The sheet picture an armature file uses ("a/b.ExportJson" -> "a/b0.png"),
    /// for loaders that decode it ahead.
    static std::string sheetPicture(const std::string& path);
    /// Loads the sheet's texture off the main thread; done runs on the main
    /// thread in a later frame with whether the armature was registered.
    void addArmatureFileAsync(const std::string& path, std::function<void(bool ok)> done);

    /// nullptr when no armature of that name is registered.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    void removeArmatureData(const std::string& name);
    void clear() { armatures_.clear(); }

private:
    ArmatureCache() = default;
    bool registerFile(const std::string& base, bool sheetLoaded);
    std::unordered_map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
};

}  // namespace engine
