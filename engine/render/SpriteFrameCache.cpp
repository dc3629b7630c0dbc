/*
 * Loads sprite sheets into a table of frames shared by the whole process and looks them up by
 * name. Loading parses the property list, picks a texture path, gets the texture from TextureCache
 * and turns each entry into a SpriteFrame through readFrame(). Two maps must stay in step: the
 * frames by name, and for each sheet the names it contributed, which also serves as the record of
 * loaded sheets. The maps have no lock, so calls must not overlap between threads.
 */
#include "engine/base/NumberCast.h"
#include "engine/render/SpriteFrameCache.h"

#include <map>
#include <set>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/PropertyList.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

class SpriteFrameCache::Impl {
public:
    // Each entry holds a reference, so a frame lives at least as long as its name is in the map.
    std::map<std::string, RefPtr<SpriteFrame>> frames;
    // The presence of a key marks the sheet as loaded, even with an empty list.
    std::map<std::string, std::vector<std::string>> namesByFile;
};

namespace {

// Keeps the trailing slash so that a file name can be appended directly: "ui/hero.plist" gives
// "ui/", and "hero.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string replaceExtension(const std::string& path, const std::string& ext) {
    auto dot = path.find_last_of('.');
    auto slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory: in "v1.2/hero" the dot is at 2 and the
    // slash at 4, so the extension is appended instead of cutting the path at "v1".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

// One frame entry in any of the texture-packer formats (0 to 3).
bool readFrame(const PlistValue& d, int format, Rect& rect, bool& rotated, Vec2& offset, Size& original) {
    // The caller passes rotated uninitialised, so it is set before any return. Offset and original
    // arrive default-constructed and keep those values when a format leaves them out.
    rotated = false;
    if (format == 0) {
        rect = Rect(float(d.getNumber("x")), float(d.getNumber("y")), float(d.getNumber("width")),
                    float(d.getNumber("height")));
        offset = Vec2(float(d.getNumber("offsetX")), float(d.getNumber("offsetY")));
        original = Size(float(d.getNumber("originalWidth")), float(d.getNumber("originalHeight")));
    } else if (format == 1 || format == 2) {
        auto r = parsePlistNumbers(d.getString("frame"));
        // The rectangle is mandatory and needs exactly four numbers, while a malformed offset or
        // source size is just ignored.
        if (r.size() != 4) return false;
        rect = Rect(r[0], r[1], r[2], r[3]);
        auto o = parsePlistNumbers(d.getString("offset"));
        if (o.size() == 2) offset = Vec2(o[0], o[1]);
        auto s = parsePlistNumbers(d.getString("sourceSize"));
        if (s.size() == 2) original = Size(s[0], s[1]);
        if (format == 2) rotated = d.getBool("rotated");
    } else if (format == 3) {
        auto r = parsePlistNumbers(d.getString("textureRect"));
        if (r.size() != 4) return false;
        rect = Rect(r[0], r[1], r[2], r[3]);
        auto o = parsePlistNumbers(d.getString("spriteOffset"));
        if (o.size() == 2) offset = Vec2(o[0], o[1]);
        auto s = parsePlistNumbers(d.getString("spriteSourceSize"));
        if (s.size() == 2) original = Size(s[0], s[1]);
        rotated = d.getBool("textureRotated");
    } else {
        return false;
    }
    // Without a usable untrimmed size the picture counts as untrimmed: a 30 by 20 rectangle gets
    // an original size of 30 by 20.
    if (original.width <= 0 || original.height <= 0) original = rect.size;
    return rect.size.width > 0 && rect.size.height > 0;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();  // lives for the process
    return *cache;
}

SpriteFrameCache::SpriteFrameCache() : impl_(std::make_unique<Impl>()) {}
SpriteFrameCache::~SpriteFrameCache() = default;

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    return addSpriteFramesWithFile(plistPath, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePathIn) {
    // A second load succeeds without reading anything, even if it names a different texture.
    if (isSpriteFramesWithFileLoaded(plistPath)) return true;
    auto text = FileUtils::getInstance().getStringFromFile(plistPath);
    if (!text) {
        logWarning("SpriteFrameCache: no sprite sheet \"%s\"", plistPath.c_str());
        return false;
    }
    PlistValue root;
    std::string error;
    if (!parsePropertyList(*text, root, error) || root.type != PlistValue::Type::Dict) {
        logWarning("SpriteFrameCache: \"%s\" is not a sprite sheet: %s", plistPath.c_str(),
            error.empty() ? "no top-level dictionary" : error.c_str());
        return false;
    }
    const PlistValue* frames = root.find("frames");
    if (!frames || frames->type != PlistValue::Type::Dict) {
        logWarning("SpriteFrameCache: \"%s\" has no frames", plistPath.c_str());
        return false;
    }
    int format = 0;
    // The caller's path wins, then the name in the metadata if that file exists, then the plist
    // path with ".png".
    std::string texturePath = texturePathIn;
    if (const PlistValue* meta = root.find("metadata")) {
        // Sheets without metadata are read as format 0. A number outside 0 to 3 makes readFrame()
        // reject every entry, each with a log line, yet the sheet still counts as loaded.
        format = toIntOr<int>(meta->getNumber("format", 0), 0);
        if (texturePath.empty()) {
            std::string name = meta->getString("realTextureFileName", meta->getString("textureFileName"));
            // Only a plain name beside the plist; a path in the file must not
            // reach outside the content tree.
            if (!name.empty() && name.find("..") == std::string::npos && name[0] != '/') {
                std::string candidate = directoryOf(plistPath) + name;
                if (FileUtils::getInstance().isFileExist(candidate)) texturePath = candidate;
            }
        }
    }
    if (texturePath.empty()) texturePath = replaceExtension(plistPath, ".png");
    Texture2D* texture = TextureCache::getInstance().addImage(texturePath);
    if (!texture) {
        logWarning("SpriteFrameCache: sheet \"%s\" has no texture \"%s\"", plistPath.c_str(), texturePath.c_str());
        return false;
    }
    // This creates the key that marks the sheet as loaded. It comes after all the early returns,
    // so a sheet that failed can be tried again.
    auto& names = impl_->namesByFile[plistPath];
    for (const auto& [name, entry] : frames->dict) {
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
        if (entry.type != PlistValue::Type::Dict || !readFrame(entry, format, rect, rotated, offset, original)) {
            logWarning("SpriteFrameCache: bad frame \"%s\" in \"%s\"", name.c_str(), plistPath.c_str());
            continue;
        }
        // A name already taken is not added to this sheet's list either, so removing this sheet
        // leaves the other owner's frame in place.
        if (impl_->frames.count(name)) continue;
        SpriteFrame* frame = SpriteFrame::create(texture, rect, rotated, offset, original);
        impl_->frames[name] = frame;
        names.push_back(name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistPath) const {
    return impl_->namesByFile.count(plistPath) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // Unlike sheet loading, this replaces a frame of the same name, and it records no sheet for
    // it.
    if (frame) impl_->frames[name] = frame;
}

// The pointer is borrowed: a caller that keeps it past a removal must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = impl_->frames.find(name);
    return it == impl_->frames.end() ? nullptr : it->second.get();
}

// The sheet's name list is unchanged, so the sheet still counts as loaded.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { impl_->frames.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    auto it = impl_->namesByFile.find(plistPath);
    if (it == impl_->namesByFile.end()) return;
    for (const auto& name : it->second) impl_->frames.erase(name);
    // Forgetting the sheet lets a later call read it again. Frames held elsewhere survive; only
    // the cache's references are gone.
    impl_->namesByFile.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::set<std::string> removed;
    for (auto it = impl_->frames.begin(); it != impl_->frames.end();) {
        SpriteFrame* f = it->second.get();
        // The pool's pending release is not a real holder. A count of 2 with the frame in the pool
        // gives 1, the cache's own, and the frame goes; a count of 2 outside the pool means
        // another holder, and it stays.
        int held = f->getReferenceCount() - (AutoreleasePool::getInstance().contains(f) ? 1 : 0);
        if (held <= 1) {
            removed.insert(it->first);
            it = impl_->frames.erase(it);
        } else {
            ++it;
        }
    }
    // A sheet with no frame left is forgotten so that it can be loaded again; one surviving frame
    // keeps it marked as loaded.
    for (auto it = impl_->namesByFile.begin(); it != impl_->namesByFile.end();) {
        bool any = false;
        for (const auto& n : it->second) any = any || impl_->frames.count(n);
        it = any ? std::next(it) : impl_->namesByFile.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    impl_->frames.clear();
    impl_->namesByFile.clear();
}

size_t SpriteFrameCache::getSpriteFrameCount() const { return impl_->frames.size(); }

}  // namespace engine
