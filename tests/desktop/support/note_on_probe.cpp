// Linked into sonvirel_timed only: the program as built for use, plus a line on
// standard error each time a note-on reaches the built-in synthesizer, stamped with
// the monotonic clock that the tests read too.
#include "app/note_on_probe.h"

#include <chrono>
#include <cstdio>

namespace {

void tellNoteOn(int note) {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::fprintf(stderr, "note-on %d reached the synthesizer at %lld ns\n", note,
               static_cast<long long>(std::chrono::nanoseconds(now).count()));
}

} // namespace

sonvirel::BuiltinSynthOptions::NoteOnProbe sonvirel::noteOnProbe() { return &tellNoteOn; }
