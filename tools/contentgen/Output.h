#pragma once
// The generated tree in memory: path relative to the content root -> bytes.
// Jobs run on several threads and add their files here; the tree is written
// to disk once every job is done.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace contentgen {

class Output {
public:
    void add(const std::string& path, std::string bytes);
    bool has(const std::string& path) const;
    // Notes that file `by` refers to `path`; checked once the tree is complete.
    void require(const std::string& path, const std::string& by);
    // Paths required but never made, as "path (named by file)" lines.
    std::vector<std::string> missing() const;
    const std::map<std::string, std::string>& files() const { return files_; }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::vector<std::pair<std::string, std::string>> required_;
};

using Job = std::function<void(Output&)>;

// Runs every job on a pool of worker threads. The result does not depend on
// the order in which jobs finish, because each job writes its own paths.
void runJobs(const std::vector<Job>& jobs, Output& out, unsigned threads);

// Writes the tree under root, touching only files whose bytes differ.
// Returns the number of files rewritten.
int writeTree(const Output& out, const std::string& root);

} // namespace contentgen
