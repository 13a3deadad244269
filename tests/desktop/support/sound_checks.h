#pragma once

#include "midi/signal_measures.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace sonvirel::desktop {

// Quieter than this is silence: far below any note, above the reverb's faint floor.
inline constexpr float Silence = 1e-3f;

// The sound with its dropouts closed up. When the program's audio thread falls behind
// (on a loaded machine it does, every few milliseconds), the server plays a stretch of
// exact zeros and then the late sound, nothing lost: taking out the zero runs shorter
// than MaxDropout gives back the sound as rendered, for pitch and timbre.
inline constexpr std::size_t MaxDropout = 1440; // 30 ms
test::Stereo withoutDropouts(const test::Stereo& sound);
// How many dropouts the sound has.
int countDropouts(const test::Stereo& sound);

double rms(const std::vector<float>& samples);
float loudest(const test::Stereo& sound);
// The first frame louder than Silence on either channel.
std::optional<std::size_t> onset(const test::Stereo& sound);
// Frames [from, from + count) of one channel, as far as there are any.
std::vector<float> slice(const std::vector<float>& samples, std::size_t from, std::size_t count);

// The pitch that most of the windows of 4096 frames agree on (their median), so that a
// dropout or a click in one of them does not move it; 0 when none has a pitch.
double medianPitch(const std::vector<float>& samples, double sampleRate);

} // namespace sonvirel::desktop
