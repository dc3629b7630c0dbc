/*
 * Registers armatures by turning a path into a base path, loading the sprite sheet beside it and
 * then parsing the JSON. The immediate and the asynchronous route differ in how the texture
 * arrives, and both end in registerFile(), which stores the result under the name the data
 * carries. A missing sheet does not stop registration; a missing or rejected JSON file does.
 */
#include "engine/anim/ArmatureCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The strict size test leaves a bare ".ExportJson" as it is, so removing the extension cannot
// produce an empty base.
std::string basePath(const std::string& path) {
    const std::string ext = ".ExportJson";
    if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0) {
        return path.substr(0, path.size() - ext.size());
    }
    return path;
}

std::string fileName(const std::string& base) {
    size_t slash = base.find_last_of('/');
    return slash == std::string::npos ? base : base.substr(slash + 1);
}

}  // namespace

ArmatureCache& ArmatureCache::getInstance() {
    static ArmatureCache cache;
    return cache;
}

bool ArmatureCache::registerFile(const std::string& base, bool sheetLoaded) {
    std::string jsonPath = base + ".ExportJson";
    auto text = FileUtils::getInstance().getStringFromFile(jsonPath);
    if (!text) {
        logWarning("Armature: no file \"%s\"", jsonPath.c_str());
        return false;
    }
    auto data = ArmatureData::parse(*text, fileName(base));
    if (!data) return false;
    if (!sheetLoaded) logWarning("Armature: \"%s\" has no usable sheet \"%s0.plist\"", data->name.c_str(), base.c_str());
    // The key is the name in the parsed data, which may differ from the file's. Registering a name
    // again replaces the entry, while holders of the old shared pointer keep their data.
    armatures_[data->name] = data;
    return true;
}

bool ArmatureCache::addArmatureFile(const std::string& path) {
    std::string base = basePath(path);
    bool sheet = SpriteFrameCache::getInstance().addSpriteFramesWithFile(base + "0.plist", base + "0.png");
    return registerFile(base, sheet);
}

void ArmatureCache::addArmatureFileAsync(const std::string& path, std::function<void(bool ok)> done) {
    std::string base = basePath(path);
    TextureCache::getInstance().addImageAsync(base + "0.png", [this, base, done](Texture2D* texture) {
        // A null texture skips the sheet load, but registerFile() still runs and only warns about
        // the sheet.
        bool sheet = texture && SpriteFrameCache::getInstance().addSpriteFramesWithFile(base + "0.plist", base + "0.png");
        bool ok = registerFile(base, sheet);
        if (done) done(ok);
    });
}

std::shared_ptr<const ArmatureData> ArmatureCache::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

void ArmatureCache::removeArmatureData(const std::string& name) {
    armatures_.erase(name);
}

}  // namespace engine
