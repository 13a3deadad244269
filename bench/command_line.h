#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sonvirel::bench {

// A point of a program's window, in client pixels; x is -1 until one is given.
struct WindowPoint {
  int x = -1, y = -1;
  bool given() const { return x >= 0; }
};

// The command line of the benchmarks that start a program and press it: "--option value"
// pairs, then a fixed number of words, then "--" and the program with its arguments. Each
// option is declared with where its value goes; anything else, or a value that is no
// number where one is wanted, ends the benchmark with the usage and status 2.
class CommandLine {
public:
  // `usage` is what follows the program's name in the usage line.
  explicit CommandLine(std::string usage) : usage_(std::move(usage)) {}

  void number(const char* option, int& value, int lowest);
  void number(const char* option, double& value, double lowest);
  void number(const char* option, std::optional<int>& value);
  void text(const char* option, std::string& value);
  // Two options for one point: Sonvirel's key N (the middle of it in its window layout),
  // or "X,Y" of the window.
  void point(const char* keyOption, const char* atOption, WindowPoint& value);

  // Reads argv: returns the `words` words before "--" and points `command` at the program
  // and its arguments after it.
  std::vector<std::string> parse(int argc, char** argv, int words, char**& command);
  // For what parse cannot see, such as a point that was never given.
  [[noreturn]] void failWithUsage(const char* self) const;

private:
  std::string usage_;
  // Each option with what takes its value; false when the value does not fit.
  std::vector<std::pair<std::string, std::function<bool(const char*)>>> options_;
};

} // namespace sonvirel::bench
