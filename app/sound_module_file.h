#pragma once

#include "outputs/sound_module.h"

#include <mutex>
#include <string>
#include <utility>

namespace sonvirel {

// The sound module's file, found beside the executable (a build tree) or where it is
// installed. Loaded, and prepared, once, by whichever thread asks first; others wait.
class SoundModuleFile {
public:
  SoundModuleFile() = default;
  // A module at hand in place of the file, or none for the reason given (tests).
  SoundModuleFile(const SoundModule* given, std::string problem)
      : given_(true), module_(given), problem_(std::move(problem)) {}

  // Null when it would not load: problem() says why.
  const SoundModule* module();
  const std::string& problem() const { return problem_; }

private:
  std::once_flag once_;
  const bool given_ = false;
  const SoundModule* module_ = nullptr;
  std::string problem_;
};

} // namespace sonvirel
