#pragma once

#include <string>
#include <variant>
#include <vector>

namespace sonvirel {

// The port that --output or --input names among the ports' names: a number as
// --list-devices prints it, else a case-insensitive part of one name (a whole name wins
// over parts). Either the port's number or the one-line reason none fits, which speaks
// of the ports as kind ("MIDI output").
std::variant<unsigned, std::string> findPort(const std::vector<std::string>& names,
                                             const std::string& wanted, const std::string& kind);

} // namespace sonvirel
