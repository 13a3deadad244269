#include "outputs/device_listing.h"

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

std::string listDevices(ProgramOutputs& outputs) {
  const std::vector<std::string> names = outputs.names();
  std::string text = "0: " + names.front() + "\n";
  // Open while it is asked; closed again at the end.
  const std::unique_ptr<MidiOutputPort> builtin = outputs.open(outputs.defaultName());
  if (const std::shared_ptr<BuiltinSynth> synth = outputs.openSynth()) {
    text += "   soundfont: " +
            (synth->soundfont().empty() ? "none" : withRealPath(synth->soundfont())) + "\n";
    text +=
        "   audio driver: " + (synth->audioDriver().empty() ? "none" : synth->audioDriver()) + "\n";
    if (!synth->silentReason().empty())
      text += "   silent: " + synth->silentReason() + "\n";
  }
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
