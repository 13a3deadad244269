#include "synth/soundfont_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sonvirel {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::uint32_t littleEndianWord(const unsigned char* bytes) {
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

} // namespace

std::string soundfontProblem(const std::string& path) {
  if (path.empty())
    return "no soundfont file named";
  const std::string cannotRead = "cannot read the soundfont " + path + ": ";
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return cannotRead + std::strerror(errno);
  if (S_ISDIR(info.st_mode))
    return cannotRead + "it is a folder";
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file)
    return cannotRead + std::strerror(errno);
  unsigned char header[12] = {};
  const std::size_t got = std::fread(header, 1, sizeof header, file.get());
  const bool riffForm = got == sizeof header && std::memcmp(header, "RIFF", 4) == 0 &&
                        std::memcmp(header + 8, "sfbk", 4) == 0;
  if (!riffForm)
    return path + " is not a soundfont (SF2 or SF3)";
  // A file cut short, as an interrupted copy leaves it, would load only in part.
  if (S_ISREG(info.st_mode) &&
      std::uint64_t(littleEndianWord(header + 4)) + 8 != std::uint64_t(info.st_size))
    return "the soundfont " + path + " is damaged: its size is not the one it states";
  return {};
}

} // namespace sonvirel
