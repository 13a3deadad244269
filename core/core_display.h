#pragma once

#include "player/player_display.h"

#include "sound/note_display.h"
#include "sound/settings_display.h"
#include <string>

namespace sonvirel {

// Everything the core shows: the notes as they sound, the player's state, and the
// settings it changed itself.
class CoreDisplay : public NoteDisplay, public PlayerDisplay, public SettingsDisplay {
public:
  // A pass could not be kept in the lesson record: why, in German.
  virtual void showLessonProblem(const std::string& problem) = 0;
};

} // namespace sonvirel
