#pragma once

#include <array>

namespace sonvirel {

// Which program each MIDI channel was last given, so that a program change that would
// choose the same preset again can be left out. The window sends one before every
// key's note, and each is a FluidSynth call under its lock, which the audio thread can
// hold up: 27 to 250 us before the note-on in the running program. A bank select since
// makes the next change count.
class ChannelPrograms {
public:
  ChannelPrograms() { programs_.fill(Unknown); }

  // True when the program change must reach the synthesizer; it is then noted.
  bool takesEffect(int channel, int program) {
    if (channel < 0 || channel >= Channels)
      return true;
    if (programs_[channel] == program)
      return false;
    programs_[channel] = program;
    return true;
  }

  void controlChanged(int channel, int controller) {
    if (channel >= 0 && channel < Channels &&
        (controller == BankSelectCoarse || controller == BankSelectFine))
      programs_[channel] = Unknown;
  }

private:
  static constexpr int Channels = 16;
  static constexpr int Unknown = -1;
  static constexpr int BankSelectCoarse = 0;
  static constexpr int BankSelectFine = 32;
  std::array<int, Channels> programs_;
};

} // namespace sonvirel
