#include "midi/midi_input_filter.h"

namespace sonvirel {

std::optional<ShortMessage> MidiInputFilter::take(std::span<const std::uint8_t> bytes) {
  if (bytes.empty())
    return std::nullopt;
  std::uint8_t status = bytes[0];
  std::span<const std::uint8_t> data = bytes.subspan(1);
  if (status < 0x80) {
    if (runningStatus_ == 0)
      return std::nullopt;
    status = runningStatus_;
    data = bytes;
  } else if (status >= 0xF0) {
    // Realtime bytes leave the running status as it is; any other system message ends it.
    if (status < 0xF8)
      runningStatus_ = 0;
    return std::nullopt;
  } else {
    runningStatus_ = status;
  }
  const ShortMessage kind{status, 0, 0};
  const auto dataBytes = static_cast<std::size_t>(kind.length() - 1);
  if (data.size() < dataBytes)
    return std::nullopt;
  for (std::size_t i = 0; i < dataBytes; ++i) {
    if (data[i] >= 0x80)
      return std::nullopt;
  }
  return ShortMessage{static_cast<std::uint8_t>(status & 0xF0),
                      dataBytes > 0 ? data[0] : std::uint8_t{0},
                      dataBytes > 1 ? data[1] : std::uint8_t{0}};
}

} // namespace sonvirel
