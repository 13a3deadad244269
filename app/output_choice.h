#pragma once

#include <string>
#include <variant>
#include <vector>

namespace sonvirel {

// The device that --output names among the devices' names: a number as --list-devices
// prints it, else a case-insensitive part of one name (a whole name wins over parts).
// Either the device's number or the one-line reason none fits.
std::variant<unsigned, std::string> findOutput(const std::vector<std::string>& names,
                                               const std::string& wanted);

} // namespace sonvirel
