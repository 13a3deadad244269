#pragma once

#include "midi/short_message.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

namespace sonvirel {

class MidiPort;
class NoteDisplay;

// Notes played from outside, as a MIDI keyboard plays them: each message goes to the
// port at once, on the thread it arrives on, so that no note waits for the GUI thread,
// which may be held in a note's wait. What the screen should show is kept, one state
// per note, and shown on the GUI thread when it can: memory stays the same however
// many messages come.
class LiveNotes {
public:
  // askToShow is called on the arriving thread when there is something new to show
  // and no request is pending; it must get showChanges() called on the GUI thread.
  LiveNotes(MidiPort& port, std::function<void()> askToShow);

  // Any thread, one at a time.
  void receive(ShortMessage message);
  // GUI thread: shows what changed since the last call. The staff shows heads only
  // when staff is true (no melody playing).
  void showChanges(NoteDisplay& display, bool staff);
  // GUI thread, with nothing arriving any more: a note-off for every held note and the
  // sustain pedal up, so that nothing hangs.
  void silence();

private:
  static constexpr int NoNote = -1;

  MidiPort& port_;
  std::function<void()> askToShow_;
  std::array<std::atomic<bool>, 128> held_{};
  std::atomic<int> lastStruck_{NoNote};
  std::atomic<std::uint32_t> strikes_{0};
  std::atomic<bool> showPending_{false};
  // The GUI thread's own: what the screen shows now.
  std::array<bool, 128> shown_{};
  std::uint32_t shownStrikes_ = 0;
};

} // namespace sonvirel
