#pragma once

class QMenu;

namespace sonvirel {

class SoundCore;

// The popup menu's "MIDI-Eingang": "Keiner" and every MIDI input port, read afresh each
// time it opens, the chosen one checked. Choosing one plays from it.
void addInputMenu(QMenu& menu, SoundCore& core);

} // namespace sonvirel
