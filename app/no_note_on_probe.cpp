// Linked into the program as it is built for use: no probe.
#include "app/note_on_probe.h"

sonvirel::BuiltinSynthOptions::NoteOnProbe sonvirel::noteOnProbe() { return nullptr; }
