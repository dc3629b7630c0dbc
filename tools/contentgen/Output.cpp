/*
 * Collects generated files in memory, runs the jobs that produce them and brings a directory on
 * disk into line with the result. Jobs started by runJobs call add, has and require, which share
 * one mutex. Once runJobs has returned, missing compares the noted references with the files made,
 * and writeTree writes the differences. writeTree reads the map through files(), which takes no
 * lock, so it must not overlap with running jobs.
 */
#include "tools/contentgen/Output.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace contentgen {

void Output::add(const std::string& path, std::string bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto [it, inserted] = files_.emplace(path, std::move(bytes));
    if (!inserted) {
        // Two recipes writing one path would make the result depend on
        // thread timing; that is a recipe error, so say so loudly.
        std::fprintf(stderr, "contentgen: %s is made twice\n", path.c_str());
        std::abort();
    }
}

// While jobs run, the answer may be outdated as soon as the lock is released.
bool Output::has(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return files_.count(path) != 0;
}

// Only records the reference, so the file it names may be added before or after this call.
void Output::require(const std::string& path, const std::string& by)
{
    std::lock_guard<std::mutex> lock(mutex_);
    required_.emplace_back(path, by);
}

std::vector<std::string> Output::missing() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [path, by] : required_)
        if (!files_.count(path))
            out.push_back(path + " (named by " + by + ")");
    return out;
}

void runJobs(const std::vector<Job>& jobs, Output& out, unsigned threads)
{
    // fetch_add hands each index to exactly one worker. Once the jobs run out, each worker draws
    // one index past the end and stops.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (;;) {
            size_t i = next.fetch_add(1);
            if (i >= jobs.size())
                return;
            jobs[i](out);
        }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: 4 threads means 3 extra, and 0 or
    // 1 means none.
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    // The workers use next, jobs and out by reference, so they must finish before this function
    // returns.
    for (auto& t : pool)
        t.join();
}

static bool sameBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::error_code ec;
    // Comparing sizes first avoids reading files that differ in length. A missing file sets ec and
    // counts as different.
    if (std::filesystem::file_size(p, ec) != bytes.size() || ec)
        return false;
    std::ifstream in(p, std::ios::binary);
    std::string have((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return have == bytes;
}

int writeTree(const Output& out, const std::string& root)
{
    // Files this generator made last time but no longer makes are removed,
    // so a renamed picture cannot linger in the tree and hide a missing one.
    // Only files on that list are touched; anything else in the tree stays.
    const std::filesystem::path listPath = std::filesystem::path(root) / ".contentgen.files";
    {
        // On a first run there is no list, so the loop body never runs.
        std::ifstream list(listPath);
        for (std::string rel; std::getline(list, rel);)
            if (!rel.empty() && !out.files().count(rel) && rel.find("..") == std::string::npos) {
                std::error_code ec;
                std::filesystem::remove(std::filesystem::path(root) / rel, ec);
            }
    }
    int written = 0;
    for (const auto& [rel, bytes] : out.files()) {
        std::filesystem::path p = std::filesystem::path(root) / rel;
        // Skipping equal files keeps their modification times.
        if (sameBytes(p, bytes))
            continue;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f)
            throw std::runtime_error("cannot write " + p.string());
        ++written;
    }
    // The map is sorted, so the same set of paths gives the same list. The list isn't included in
    // the returned count.
    std::string list;
    for (const auto& [rel, bytes] : out.files())
        list += rel + "\n";
    if (!sameBytes(listPath, list)) {
        std::filesystem::create_directories(listPath.parent_path());
        std::ofstream(listPath, std::ios::binary | std::ios::trunc) << list;
    }
    return written;
}

} // namespace contentgen
