/*
 * Decides from a path's name, and from what already lies there, whether the driver may write to
 * it, and makes the temporary names used for writing.
 */
#include "runner/OutputPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace runner {

namespace {

// The strict comparison demands something before the ending, so ".png" alone does not count as
// named.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A file shorter than eight bytes, or one that cannot be opened, yields a short read and so false.
bool startsWithPngSignature(const std::string& path) {
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    std::ifstream f(path, std::ios::binary);
    char head[8] = {};
    f.read(head, sizeof head);
    return f.gcount() == 8 && std::memcmp(head, kSignature, 8) == 0;
}

}  // namespace

bool checkOutputPath(const std::string& path, const std::string& extension, bool allowAnyNewName,
                     std::string& error) {
    struct stat st;
    // lstat: a link is judged as itself, never by what it points at.
    bool exists = ::lstat(path.c_str(), &st) == 0;
    bool named = endsWith(path, extension);
    if (!exists) {
        if (named || allowAnyNewName) return true;
        error = "'" + path + "' must end in " + extension;
        return false;
    }
    // allowAnyNewName does not count here: "run.txt" may be created as a log but not written over
    // later.
    if (!named) {
        error = "'" + path + "' exists and is not a " + extension + " file; it is left alone";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "'" + path + "' exists and is not a regular file; it is left alone";
        return false;
    }
    // An empty file passes, as it has no content to lose.
    if (extension == ".png" && st.st_size > 0 && !startsWithPngSignature(path)) {
        error = "'" + path + "' exists and is not a PNG picture; it is left alone";
        return false;
    }
    return true;
}

// The process id keeps two running drivers apart; within one process the same path gives the same
// name.
std::string temporaryBeside(const std::string& path) {
    return path + ".tmp-" + std::to_string(::getpid());
}

}  // namespace runner
