#pragma once

#include <optional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace engine {

/// Finds content files by the paths the game names ("xml/Tindleweft.xml") in
/// an ordered list of roots. Roots added by addContentRoot() come in front of
/// the built content, in the order they were given (the first one added is
/// searched first). A relative path is always taken inside a root: ".." parts
/// that would climb out of the root make the path unknown. The roots are set
/// at start-up; look-ups may then run on any thread.
class FileUtils {
public:
    static FileUtils& getInstance();

    /// Puts a root in front of the built content (after roots given earlier).
    void addContentRoot(const std::string& dir);
    /// The root searched last: the content tree made by the build.
    void setBuiltContentRoot(const std::string& dir);
    std::vector<std::string> getRoots() const;
    /// Drops the added roots and restores the built root made by the build.
    void resetRoots();

    /// Full path of the first root holding the file (a regular file); "" when
    /// none does or the path climbs out of the roots. Absolute paths are
    /// returned as they are when the file exists.
    std::string fullPathForFilename(const std::string& path) const;
    bool isFileExist(const std::string& path) const;
    /// The whole file as bytes/text; nullopt when it is missing or unreadable.
    std::optional<std::string> getStringFromFile(const std::string& path) const;

    /// Reads a file by its real path, outside the content roots.
    static std::optional<std::string> readWholeFile(const std::string& fullPath);
    /// Writes a file by its real path (through a temporary file renamed over
    /// it, so readers see the old or the new file whole); false on failure.
    static bool writeWholeFile(const std::string& fullPath, const std::string& data);

private:
    FileUtils();
    std::vector<std::string> extraRoots_;
    std::string builtRoot_;
    std::vector<std::string> roots_;
    // The texture loader's threads look files up while the main thread may
    // change the roots (tests do, between levels).
    mutable std::shared_mutex mutex_;
    void rebuild();
};

}  // namespace engine
