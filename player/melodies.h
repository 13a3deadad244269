#pragma once

#include <array>
#include <string_view>

namespace sonvirel {

// An entry of the melody list and what it plays: a built-in script by name, or, with
// no script, the digits of pi as tones.
struct Melody {
  std::string_view caption; // UTF-8
  std::string_view script;  // empty: the digits tune
};

inline constexpr std::array<Melody, 6> Melodies = {{
    {"Unsere Heimat", "melo1"},
    {"Bilder einer Ausstellung", "melo2"},
    {"Für Elise", "melo3"},
    {"Hummelflug", "melo4"},
    {"Yesterday", "melo5"},
    {"Sound von PI", ""},
}};

constexpr int melodyEntry(std::string_view caption) {
  for (std::size_t i = 0; i < Melodies.size(); ++i) {
    if (Melodies[i].caption == caption)
      return static_cast<int>(i);
  }
  return -1;
}

// The entry chosen at start.
inline constexpr int FirstMelody = melodyEntry("Für Elise");
static_assert(FirstMelody >= 0);

} // namespace sonvirel
