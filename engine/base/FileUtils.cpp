/*
 * Turns the paths the game names into real files by trying an ordered list of roots, and reads and
 * writes whole files. A look-up cleans the path as text first and then takes the first root that
 * holds a regular file of that name. Changes to the roots take the lock exclusively and remake
 * roots_ through rebuild(), while look-ups share the lock. The two whole-file functions take real
 * paths and know nothing of the roots.
 */
#include "engine/base/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#ifndef BUBBLE_BUILT_CONTENT_DIR
#define BUBBLE_BUILT_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

// Follows symbolic links, so a link to a regular file counts; a directory does not.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A relative path as the game names it, made lexically clean: "." and empty
// parts dropped, "a/../b" folded. nullopt when ".." would climb out of the
// root (or the path names the root itself).
std::optional<std::string> cleanRelative(const std::string& path) {
    // The parts are views into the caller's string, which stays alive until they are joined again
    // below.
    std::vector<std::string_view> parts;
    std::string_view rest(path);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Depth is judged at each step, not at the end: "../a" and "a/../../b" are both
            // refused.
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty()) return std::nullopt;
    std::string out;
    for (auto p : parts) {
        if (!out.empty()) out += '/';
        out += p;
    }
    return out;
}

// Avoids a doubled slash: "content" and "content/" both give "content/x" for "x".
std::string joinPath(const std::string& root, const std::string& rel) {
    if (root.empty()) return rel;
    if (root.back() == '/') return root + rel;
    return root + "/" + rel;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils;  // lives for the process
    return *instance;
}

FileUtils::FileUtils() : builtRoot_(BUBBLE_BUILT_CONTENT_DIR) { rebuild(); }

std::vector<std::string> FileUtils::getRoots() const {
    std::shared_lock lock(mutex_);
    return roots_;
}

void FileUtils::addContentRoot(const std::string& dir) {
    if (dir.empty()) return;
    std::unique_lock lock(mutex_);
    extraRoots_.push_back(dir);
    rebuild();
}

void FileUtils::setBuiltContentRoot(const std::string& dir) {
    std::unique_lock lock(mutex_);
    builtRoot_ = dir;
    rebuild();
}

void FileUtils::resetRoots() {
    std::unique_lock lock(mutex_);
    extraRoots_.clear();
    builtRoot_ = BUBBLE_BUILT_CONTENT_DIR;
    rebuild();
}

// Takes no lock itself, because std::shared_mutex cannot be locked twice by one thread. Apart from
// the constructor, callers must already hold it exclusively.
void FileUtils::rebuild() {
    roots_ = extraRoots_;
    if (!builtRoot_.empty()) roots_.push_back(builtRoot_);
}

std::string FileUtils::fullPathForFilename(const std::string& path) const {
    if (path.empty()) return "";
    std::shared_lock lock(mutex_);
    std::string_view named(path);
    if (named.front() == '/') {
        // A full path is taken only when it already lies inside a root (a
        // path the game resolved before); a content file naming "/etc/..."
        // must not reach outside the content.
        named = {};
        for (const auto& root : roots_) {
            // The prefix ends in a slash so that only whole directory names match: the root
            // "/data/content" does not cover "/data/content2/x".
            std::string prefix = root.empty() || root.back() == '/' ? root : root + "/";
            if (!prefix.empty() && path.compare(0, prefix.size(), prefix) == 0) {
                // What follows the root is then cleaned and searched for like a relative name.
                named = std::string_view(path).substr(prefix.size());
                break;
            }
        }
        if (named.empty()) return "";
    }
    auto rel = cleanRelative(std::string(named));
    if (!rel) return "";
    for (const auto& root : roots_) {
        std::string full = joinPath(root, *rel);
        if (isRegularFile(full)) return full;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& path) const {
    // The lock is taken inside the look-up, so this method and getStringFromFile() must not hold
    // it around the call.
    return !fullPathForFilename(path).empty();
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& path) const {
    std::string full = fullPathForFilename(path);
    if (full.empty()) return std::nullopt;
    return readWholeFile(full);
}

std::optional<std::string> FileUtils::readWholeFile(const std::string& fullPath) {
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    // Checked on the open descriptor, so the test and the reading concern the same file even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    // The size is only a hint for the allocation; the loop reads until the end of the file. An
    // empty file gives an empty string, not nullopt.
    data.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the call before it read anything, so it is simply repeated.
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

bool FileUtils::writeWholeFile(const std::string& fullPath, const std::string& data) {
    // Written beside the target and renamed over it, so a reader never sees
    // half a file.
    std::string tmp = fullPath + ".tmp-" + std::to_string(::getpid());
    // The temporary file lies in the target's directory, as rename() cannot cross file systems. A
    // leftover of the same name is emptied.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        // write() may take only part of the data; the next round goes on from there.
        done += static_cast<size_t>(n);
    }
    // close() can report a write error that came late, so its result decides whether the rename
    // happens. On failure the old target stays as it was.
    if (::close(fd) != 0 || std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
