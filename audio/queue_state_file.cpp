#include "audio/queue_state_file.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace sonvirel {
namespace {

// Longer than any queue an output would keep; anything beyond is not ours.
constexpr int MostPlausibleMs = 10000;
constexpr std::size_t LongestLine = 32;

std::filesystem::path absoluteDirectory(const char* value) {
  if (!value || !*value)
    return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

} // namespace

std::filesystem::path queueStatePath() {
  std::filesystem::path state = absoluteDirectory(std::getenv("XDG_STATE_HOME"));
  if (state.empty()) {
    const std::filesystem::path home = absoluteDirectory(std::getenv("HOME"));
    if (home.empty())
      return {};
    state = home / ".local" / "state";
  }
  return state / "sonvirel" / "audio-queue";
}

std::optional<int> readKeptQueueMs(const std::filesystem::path& path) {
  if (path.empty())
    return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return std::nullopt;
  char buffer[LongestLine + 1];
  file.read(buffer, sizeof buffer);
  std::string text(buffer, static_cast<std::size_t>(file.gcount()));
  if (text.size() > LongestLine)
    return std::nullopt;
  if (!text.empty() && text.back() == '\n')
    text.pop_back();
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value <= 0 || value > MostPlausibleMs)
    return std::nullopt;
  return value;
}

bool keepQueueMs(const std::filesystem::path& path, int queueMs) {
  if (path.empty())
    return false;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error)
    return false;
  std::filesystem::path temporary = path;
  temporary += ".new" + std::to_string(::getpid());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << queueMs << '\n';
    file.close();
    if (!file) {
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

} // namespace sonvirel
