#pragma once

#include "script/first_tone_length.h"
#include "script/script_actions.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace sonvirel {

// A script names a note the keyboard does not have; nothing of that line has sounded.
class NoteRangeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// What a script carries from line to line: the base note length in milliseconds. The
// player sets it when a playback begins; "T" lines move it by 80.
struct ScriptTempo {
  std::int32_t baseDuration = FirstToneLengthMs;
};

// Milliseconds for a duration code at that base. Code 0 stands for a line too short to
// hold one.
std::int32_t durationOf(char code, std::int32_t baseDuration);

// Executes one script line through the actions and returns when it is over. Throws
// ConvertError for a number that does not convert and NoteRangeError for a note outside
// 36..96; either way before any note of the line sounds.
void runScriptLine(std::string_view line, ScriptActions& actions, ScriptTempo& tempo);

} // namespace sonvirel
