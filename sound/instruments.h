#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sonvirel {

// An option of the instrument group and the General MIDI program (counted from 0) it
// sends. The numbers are sent as they stand, also where the sound differs from the
// caption.
struct Instrument {
  std::string_view caption; // UTF-8
  std::uint8_t program;
};

// No selection, and any index outside the table, sends this program too.
inline constexpr std::uint8_t OtherInstrumentProgram = 7;

inline constexpr std::array<Instrument, 15> Instruments = {{
    {"Klavier", 0},
    {"Orgel", 48},
    {"Glocken", 9},
    {"Viola", 41},
    {"Klarinette", 71},
    {"Synthesizer", 50},
    {"Trompete", 57},
    {"Panflöte", 75},
    {"Schlagzeug", 17},
    {"Gitarre", 24},
    {"Akkordeon", 23},
    {"Glockenspiel", 14},
    {"Saxophon", 66},
    {"Flöte", 72},
    {"Clavinet", OtherInstrumentProgram},
}};

// The instrument chosen at start: "Klavier".
inline constexpr int FirstInstrument = 0;

constexpr std::uint8_t instrumentProgram(int index) {
  return index >= 0 && index < static_cast<int>(Instruments.size()) ? Instruments[index].program
                                                                    : OtherInstrumentProgram;
}

// Every program an instrument choice can send, in the order of the options.
inline std::vector<int> choosablePrograms() {
  std::vector<int> programs;
  for (const Instrument& instrument : Instruments)
    programs.push_back(instrument.program);
  return programs;
}

} // namespace sonvirel
