#include "app/device_listing.h"

#include <cstdlib>
#include <memory>

namespace sonvirel {
namespace {

// The alternatives' link names the file chosen; the person wants to see both.
std::string withRealPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  if (!real || path == real.get())
    return path;
  return path + " (" + real.get() + ")";
}

} // namespace

std::string listDevices(SystemMidiOutput& output) {
  const std::vector<std::string> names = output.deviceNames();
  std::string text = "0: " + names.front() + "\n";
  const std::optional<MidiHandle> handle = output.open(0);
  if (const std::shared_ptr<BuiltinSynth> synth = output.openSynth()) {
    text += "   soundfont: " +
            (synth->soundfont().empty() ? "none" : withRealPath(synth->soundfont())) + "\n";
    text +=
        "   audio driver: " + (synth->audioDriver().empty() ? "none" : synth->audioDriver()) + "\n";
    if (!synth->silentReason().empty())
      text += "   silent: " + synth->silentReason() + "\n";
  }
  if (handle)
    output.close(*handle);
  for (std::size_t device = 1; device < names.size(); ++device)
    text += std::to_string(device) + ": " + names[device] + "\n";
  return text;
}

std::string listInputs(const std::vector<std::string>& names) {
  if (names.empty())
    return "MIDI inputs: none\n";
  std::string text = "MIDI inputs:\n";
  for (std::size_t input = 0; input < names.size(); ++input)
    text += "input " + std::to_string(input) + ": " + names[input] + "\n";
  return text;
}

} // namespace sonvirel
