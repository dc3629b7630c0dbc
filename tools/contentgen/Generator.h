#pragma once
// The parts of the content tree, each a list of jobs. main() collects them
// all and runs them on a pool of threads.
#include "tools/contentgen/Output.h"

#include <string>
#include <vector>

namespace contentgen {

struct Options {
    std::string xmlDir; // content/xml of the source tree
};

void pictureJobs(std::vector<Job>& jobs);
void sheetJobs(std::vector<Job>& jobs);
void fontJobs(std::vector<Job>& jobs);
void soundJobs(std::vector<Job>& jobs);
void layoutJobs(std::vector<Job>& jobs);
void armatureJobs(std::vector<Job>& jobs);
void skeletonJobs(std::vector<Job>& jobs);
void particleJobs(std::vector<Job>& jobs);
void shaderJobs(std::vector<Job>& jobs);
void copyJobs(std::vector<Job>& jobs, const Options& options);

// Renders every kind of cell, every overlay and the launcher to one PNG.
std::string contactSheet();

// Draws a layout at rest over a background picture ("" for plain grey).
std::string previewLayout(const std::string& path, const std::string& background);
// Several layouts (comma-separated) at half size, side by side.
std::string previewLayouts(const std::string& paths, const std::string& background);

} // namespace contentgen
