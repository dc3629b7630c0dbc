/*
 * Defines generator entry points with empty bodies, so calls to them link and add nothing;
 * soundJobs is also defined in Sounds.cpp, so one program can link only one of the two.
 */
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Generator.h"
namespace contentgen {
void addDialogArt(Art&) {}
void fontJobs(std::vector<Job>&) {}
void soundJobs(std::vector<Job>&) {}
void layoutJobs(std::vector<Job>&) {}
void armatureJobs(std::vector<Job>&) {}
void skeletonJobs(std::vector<Job>&) {}
void particleJobs(std::vector<Job>&) {}
void shaderJobs(std::vector<Job>&) {}
void copyJobs(std::vector<Job>&, const Options&) {}
}
