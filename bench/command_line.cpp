#include "command_line.h"

#include "window_layout.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace sonvirel::bench {

namespace {

// Whole numbers only: "12ms" or "" is a mistake, not 12 or 0.
bool readNumber(const char* text, int& value) {
  char* end = nullptr;
  errno = 0;
  const long read = std::strtol(text, &end, 10);
  if (end == text || *end || errno || read < std::numeric_limits<int>::min() ||
      read > std::numeric_limits<int>::max())
    return false;
  value = int(read);
  return true;
}

bool readNumber(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && !*end;
}

// Takes a number into `value`, raised to `lowest` when below it.
template <class Number>
std::function<bool(const char*)> storeAtLeast(Number& value, Number lowest) {
  return [&value, lowest](const char* text) {
    Number read{};
    if (!readNumber(text, read))
      return false;
    value = std::max(lowest, read);
    return true;
  };
}

} // namespace

void CommandLine::number(const char* option, int& value, int lowest) {
  options_.emplace_back(option, storeAtLeast(value, lowest));
}

void CommandLine::number(const char* option, double& value, double lowest) {
  options_.emplace_back(option, storeAtLeast(value, lowest));
}

void CommandLine::number(const char* option, std::optional<int>& value) {
  options_.emplace_back(option, [&value](const char* text) {
    int read = 0;
    if (!readNumber(text, read))
      return false;
    value = read;
    return true;
  });
}

void CommandLine::text(const char* option, std::string& value) {
  options_.emplace_back(option, [&value](const char* text) {
    value = text;
    return true;
  });
}

void CommandLine::point(const char* keyOption, const char* atOption, WindowPoint& value) {
  options_.emplace_back(keyOption, [&value](const char* text) {
    int key = 0;
    if (!readNumber(text, key))
      return false;
    desktop::layout::keyPoint(key, value.x, value.y);
    return true;
  });
  options_.emplace_back(atOption, [&value](const char* text) {
    return std::sscanf(text, "%d,%d", &value.x, &value.y) == 2;
  });
}

std::vector<std::string> CommandLine::parse(int argc, char** argv, int words, char**& command) {
  int i = 1;
  for (; i + 1 < argc && !std::strncmp(argv[i], "--", 2) && std::strcmp(argv[i], "--"); i += 2) {
    const auto option = std::find_if(options_.begin(), options_.end(),
                                     [&](const auto& known) { return known.first == argv[i]; });
    if (option == options_.end() || !option->second(argv[i + 1]))
      failWithUsage(argv[0]);
  }
  if (argc - i < words + 2 || std::strcmp(argv[i + words], "--"))
    failWithUsage(argv[0]);
  command = argv + i + words + 1;
  return std::vector<std::string>(argv + i, argv + i + words);
}

void CommandLine::failWithUsage(const char* self) const {
  std::fprintf(stderr, "usage: %s %s\n", self, usage_.c_str());
  std::exit(2);
}

} // namespace sonvirel::bench
