#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Finds content files by the paths the game names ("xml/Tindleweft.xml") in
/// an ordered list of roots. Roots added by addContentRoot() come in front of
/// the built content, in the order they were given.
class FileUtils {
public:
    static FileUtils& getInstance();

    /// Puts a root in front of the built content (after roots given earlier).
    void addContentRoot(const std::string& dir);
    /// The root searched last: the content tree made by the build.
    void setBuiltContentRoot(const std::string& dir);
    const std::vector<std::string>& getRoots() const { return roots_; }
    void resetRoots();

    /// Full path of the first root holding the file; "" when none does.
    /// Absolute paths are returned as they are when the file exists.
    std::string fullPathForFilename(const std::string& path) const;
    bool isFileExist(const std::string& path) const;
    /// The whole file as bytes/text; nullopt when it is missing or unreadable.
    std::optional<std::string> getStringFromFile(const std::string& path) const;

    /// Reads a file by its real path, outside the content roots.
    static std::optional<std::string> readWholeFile(const std::string& fullPath);
    static bool writeWholeFile(const std::string& fullPath, const std::string& data);

private:
    FileUtils();
    std::vector<std::string> extraRoots_;
    std::string builtRoot_;
    std::vector<std::string> roots_;
    void rebuild();
};

}  // namespace engine
