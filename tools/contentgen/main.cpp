// contentgen: writes the game's whole content tree.
//   contentgen --out DIR [--xml DIR]     generate the tree into DIR
//   contentgen --contact-sheet FILE      draw every cell, overlay and the launcher
//   contentgen --preview L1,L2 FILE [BG] draw layouts at rest, side by side, over a background
#include "tools/contentgen/Generator.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

using namespace contentgen;

static const char* kUsage =
    "usage: contentgen --out DIR [--xml DIR]\n"
    "       contentgen --contact-sheet FILE.png [--out DIR [--xml DIR]]\n"
    "       contentgen --preview LAYOUT[,LAYOUT...] FILE.png [BACKGROUND]\n"
    "       contentgen --help\n"
    "\n"
    "  --out DIR            write the whole content tree into DIR (files that did not\n"
    "                       change are left alone)\n"
    "  --xml DIR            copy the level files (DIR/*.xml) into the tree's xml/;\n"
    "                       without it the tree has no level files\n"
    "  --contact-sheet FILE draw every cell, overlay and the launcher on one page\n"
    "  --preview L1,L2 FILE draw the named layouts (such as CSBs/StartLayer.csb) at\n"
    "                       rest, side by side, over BACKGROUND (default BG/BG1.png)\n"
    "  --help               print this text\n";

// Exit code 2 marks a bad command line, as against 1 for work that failed. The text goes to stderr
// here, while --help prints the same text to stdout and returns 0.
static int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

int main(int argc, char** argv)
{
    std::string out, sheet;
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // The bound on argc is part of the match: an option given last without its value, such as
        // a bare --out, matches no branch and ends in usage().
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--xml" && i + 1 < argc)
            options.xmlDir = argv[++i];
        else if (a == "--contact-sheet" && i + 1 < argc)
            sheet = argv[++i];
        else if (a == "--preview" && i + 2 < argc) {
            // A preview is drawn and returned from inside the loop, so arguments after it are not
            // parsed and an --out before it has no effect. The declarators run left to right,
            // which is what puts the layouts first and the file second.
            std::string layout = argv[++i], file = argv[++i];
            std::string png = previewLayouts(layout, i + 1 < argc ? argv[++i] : "BG/BG1.png");
            std::ofstream f(file, std::ios::binary);
            f.write(png.data(), static_cast<std::streamsize>(png.size()));
            // An empty result gives exit code 1, but by then the file has already been opened and
            // so emptied.
            return png.empty() ? 1 : 0;
        }
        else
            return usage();
    }
    if (!sheet.empty()) {
        std::ofstream f(sheet, std::ios::binary);
        std::string png = contactSheet();
        f.write(png.data(), static_cast<std::streamsize>(png.size()));
        // A failed open also leaves the stream in its failed state, so this one test after the
        // write covers both.
        if (!f) {
            std::fprintf(stderr, "contentgen: cannot write %s\n", sheet.c_str());
            return 1;
        }
        std::printf("contentgen: contact sheet written to %s\n", sheet.c_str());
        if (out.empty())
            return 0;
    }
    // Reached without a sheet too, so a run with no arguments, or with --xml alone, ends here.
    if (out.empty())
        return usage();

    auto start = std::chrono::steady_clock::now();
    std::vector<Job> jobs;
    pictureJobs(jobs);
    sheetJobs(jobs);
    fontJobs(jobs);
    soundJobs(jobs);
    layoutJobs(jobs);
    armatureJobs(jobs);
    skeletonJobs(jobs);
    particleJobs(jobs);
    shaderJobs(jobs);
    copyJobs(jobs, options);

    Output tree;
    // hardware_concurrency() may return 0 when the count is unknown; max keeps at least one
    // thread.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    runJobs(jobs, tree, threads);
    // A picture, font or animation that a generated file names but no
    // recipe makes would only show up as a blank in the game: stop here.
    auto missing = tree.missing();
    // All the missing names are printed before giving up, and writeTree has not run yet, so DIR
    // keeps what it had.
    if (!missing.empty()) {
        for (const auto& m : missing)
            std::fprintf(stderr, "contentgen: missing %s\n", m.c_str());
        return 1;
    }
    int written = 0;
    try {
        written = writeTree(tree, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contentgen: %s\n", e.what());
        return 1;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("contentgen: %zu files, %d rewritten, %.1f s on %u threads\n", tree.files().size(), written,
                secs, threads);
    return 0;
}
