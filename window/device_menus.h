#pragma once

class QMenu;

namespace sonvirel {

class SoundCore;

// The popup menu's device submenus, each read afresh as it opens (ports come and go
// while the program runs), the current choice checked.
// "MIDI-Ausgang": every output device, the built-in synthesizer first; choosing one
// plays through it.
void addOutputMenu(QMenu& menu, SoundCore& core);
// "MIDI-Eingang": "Keiner" and every MIDI input port; choosing one plays from it.
void addInputMenu(QMenu& menu, SoundCore& core);

} // namespace sonvirel
