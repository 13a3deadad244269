#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sonvirel {

// The built-in synthesizer's name among the MIDI outputs.
inline constexpr const char* BuiltinSynthName = "Sonvirel GM Synthesizer";

struct BuiltinSynthOptions {
  // Called on the sending thread as each note-on has reached the synthesizer. Only the
  // desktop tests' timing build gives one.
  using NoteOnProbe = void (*)(int note);

  // The soundfont to load; empty for the system's General MIDI soundfont. A path
  // that does not exist leaves the synthesizer without one (and silent).
  std::string soundfont{};
  // Off for offline rendering: tests, measurements, machines without sound.
  bool startAudio = true;
  // The one FluidSynth audio driver to play through; empty to try those that serve
  // desktops, in turn. A named driver that will not open leaves the synthesizer silent
  // until it opens.
  std::string audioDriver{};
  // The General MIDI programs the window offers. Samples load as a program is first
  // chosen; these load in the background at start, so that no first note waits.
  std::vector<int> preloadPrograms{};
  // Called once loading has ended without sound, with silentReason(), on the
  // loading thread.
  std::function<void(const std::string& reason)> onSilent{};
  NoteOnProbe onNoteOn = nullptr;
};

} // namespace sonvirel
