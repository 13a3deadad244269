#include "app/device_listing.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace sonvirel {
namespace {

std::string productName(SystemMidiOutput& output, unsigned device) {
  MidiOutCaps caps;
  output.deviceCaps(device, caps);
  const char* const begin = caps.productName;
  return std::string(begin, std::find(begin, begin + sizeof caps.productName, '\0'));
}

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
  const unsigned count = output.deviceCount();
  std::string text = "0: " + productName(output, 0) + "\n";
  MidiHandle handle = 0;
  output.open(&handle, 0);
  if (const std::shared_ptr<BuiltinSynth> synth = output.openSynth()) {
    text += "   soundfont: " +
            (synth->soundfont().empty() ? "none" : withRealPath(synth->soundfont())) + "\n";
    text +=
        "   audio driver: " + (synth->audioDriver().empty() ? "none" : synth->audioDriver()) + "\n";
    if (!synth->silentReason().empty())
      text += "   silent: " + synth->silentReason() + "\n";
  }
  if (handle != 0)
    output.close(handle);
  for (unsigned device = 1; device < count; ++device)
    text += std::to_string(device) + ": " + productName(output, device) + "\n";
  return text;
}

} // namespace sonvirel
