#pragma once

#include "midi/short_message.h"
#include "midi/stereo_volume.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace sonvirel {

// A system port knows no stereo volume, but every General MIDI device knows channel
// volume (controller 7) and pan (controller 10). The stereo volume carries both: the
// louder side is the volume, the fainter side's share of it the balance. Linear, 0..127,
// pan centred on 64; a silent volume keeps the pan at the centre.
struct GeneralMidiVolume {
  std::uint8_t volume = 0;
  std::uint8_t pan = 64;

  static constexpr GeneralMidiVolume of(StereoVolume stereo) {
    const int louder = std::max(stereo.left, stereo.right);
    const auto nearest = [](int x, int y) {
      return static_cast<std::uint8_t>((2 * x + y) / (2 * y));
    };
    GeneralMidiVolume out;
    out.volume = nearest(louder * 127, 65535);
    if (stereo.right < stereo.left)
      out.pan = nearest(64 * stereo.right, louder);
    else if (stereo.left < stereo.right)
      out.pan = static_cast<std::uint8_t>(127 - nearest(63 * stereo.left, louder));
    return out;
  }

  // Volume first, then pan, on channel 1.
  constexpr std::array<ShortMessage, 2> messages() const {
    return {ShortMessage{ShortMessage::ControlChange, ShortMessage::ChannelVolume, volume},
            ShortMessage{ShortMessage::ControlChange, ShortMessage::Pan, pan}};
  }

  friend constexpr bool operator==(GeneralMidiVolume, GeneralMidiVolume) = default;
};

} // namespace sonvirel
