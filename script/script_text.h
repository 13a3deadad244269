#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sonvirel {

// Divides a melody script into its lines. A line ends at CR, LF or CR LF; a break at
// the very end adds no further line; a NUL ends the text.
std::vector<std::string> splitScriptLines(std::string_view text);

} // namespace sonvirel
