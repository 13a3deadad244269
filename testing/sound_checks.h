#pragma once

#include "signal_measures.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace sonvirel::desktop {

// Quieter than this is silence: far below any note, above the reverb's faint floor.
inline constexpr float Silence = 1e-3f;

// A gap is what a listener hears as a click: when the program's audio thread falls
// behind, the server plays a stretch of exact zeros inside sounding notes. Counted are
// runs of at least MinGap frames of zeros on both channels with sound on either side.
inline constexpr std::size_t MinGap = 48; // 1 ms
// Where each gap starts, in frames.
std::vector<std::size_t> gaps(const test::Stereo& sound);

double rms(const std::vector<float>& samples);
float loudest(const test::Stereo& sound);
// The first frame louder than Silence on either channel.
std::optional<std::size_t> onset(const test::Stereo& sound);
// Where each note of a run of notes begins, in frames: where its level (root mean square
// over 2 ms) rises by a third of the loud notes' level within 10 ms, back to where it had
// risen half that, at least apartFrames after the last. A rise and not a level, since the
// last note's tail still sounds; the first note, after silence, is found at the same
// point of its attack as the rest.
std::vector<double> noteStarts(const std::vector<float>& samples, std::size_t apartFrames);

// Frames [from, from + count) of one channel, as far as there are any.
std::vector<float> slice(const std::vector<float>& samples, std::size_t from, std::size_t count);

// The pitch that most of the windows of 4096 frames agree on (their median), so that a
// dropout or a click in one of them does not move it; 0 when none has a pitch.
double medianPitch(const std::vector<float>& samples, double sampleRate);

// A note held from a MIDI keyboard for over a second, recorded (at the sink's rate) from
// before its note-on: where it begins, the pitch of its steady part, and its level a
// second in, past the 800 ms a click lasts, which shows it was held.
struct HeldNote {
  std::optional<std::size_t> start;
  double pitch = 0;
  double levelHeld = 0;
};
HeldNote heldNote(const test::Stereo& heard);
// Louder than this a second in, at full volume, the note is still held.
inline constexpr double HeldLevel = 0.001;

} // namespace sonvirel::desktop
