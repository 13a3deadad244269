#include "synth/soundfont_search.h"

#include <sys/stat.h>
#include <unistd.h>

namespace sonvirel {
namespace {

bool isReadableFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), R_OK) == 0;
}

} // namespace

std::vector<std::string> generalMidiSoundfontCandidates(const std::string& fluidDefault) {
  std::vector<std::string> candidates;
  if (!fluidDefault.empty())
    candidates.push_back(fluidDefault);
  candidates.push_back("/usr/share/sounds/sf2/default-GM.sf2");
  candidates.push_back("/usr/share/sounds/sf3/default-GM.sf3");
  for (const char* name : {"FluidR3_GM.sf2", "TimGM6mb.sf2"}) {
    for (const char* folder : {"/usr/share/sounds/sf2/", "/usr/share/sounds/sf3/"})
      candidates.push_back(std::string(folder) + name);
  }
  return candidates;
}

std::string findGeneralMidiSoundfont(const std::string& fluidDefault) {
  for (const std::string& path : generalMidiSoundfontCandidates(fluidDefault)) {
    if (isReadableFile(path))
      return path;
  }
  return {};
}

} // namespace sonvirel
