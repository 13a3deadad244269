#include "app/sound_module_file.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

namespace sonvirel {
namespace {

constexpr const char* FileName = "sonvirel-sound.so";

std::filesystem::path executableFolder() {
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0)
    return {};
  return std::filesystem::path(std::string(self, static_cast<std::size_t>(length))).parent_path();
}

} // namespace

const SoundModule* SoundModuleFile::module() {
  std::call_once(once_, [this] {
    if (given_) {
      if (const std::string fault = soundModuleFault(module_); module_ && !fault.empty()) {
        problem_ = std::string(FileName) + " " + fault;
        module_ = nullptr;
      }
      if (module_)
        module_->prepare();
      return;
    }
    const std::filesystem::path folder = executableFolder();
    const std::filesystem::path installed =
        (folder / SONVIREL_SOUND_MODULE_FROM_BINDIR).lexically_normal();
    void* handle = nullptr;
    // Kept loaded to the end: the libraries run threads of their own.
    for (const std::filesystem::path& place : {folder, installed}) {
      const std::filesystem::path path = place / FileName;
      std::error_code unreadable;
      if (!std::filesystem::exists(path, unreadable))
        continue;
      if ((handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)))
        break;
      problem_ = ::dlerror();
    }
    if (!handle && problem_.empty())
      problem_ =
          std::string("no ") + FileName + " in " + folder.string() + " or " + installed.string();
    if (!handle)
      return;
    const auto entry = reinterpret_cast<SoundModuleEntry>(::dlsym(handle, SoundModuleEntryName));
    if (!entry) {
      problem_ = std::string(FileName) + " has no " + SoundModuleEntryName;
      return;
    }
    // Nothing of the table is called before it has shown itself whole and of this build.
    const SoundModule* table = entry();
    if (const std::string fault = soundModuleFault(table); !fault.empty()) {
      problem_ = std::string(FileName) + " " + fault;
      return;
    }
    problem_.clear();
    module_ = table;
    module_->prepare();
  });
  return module_;
}

} // namespace sonvirel
