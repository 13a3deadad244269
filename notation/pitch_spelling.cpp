#include "notation/pitch_spelling.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sonvirel {
namespace {

constexpr std::array<int, 7> NaturalClass = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> SharpOrder = {3, 0, 4, 1, 5, 2, 6}; // F C G D A E B
constexpr std::array<int, 7> FlatOrder = {6, 2, 5, 1, 4, 0, 3};  // B E A D G C F

int mod(int value, int by) { return ((value % by) + by) % by; }

// The tonic's letter of the major key with this signature: C G D A E B F# C#, F Bb ...
int majorTonicLetter(int fifths) { return mod(4 * fifths, 7); }

std::optional<SpelledPitch> asLetter(int noteClass, int letter, int alter) {
  if (mod(NaturalClass[static_cast<std::size_t>(letter)] + alter, 12) != noteClass)
    return std::nullopt;
  return SpelledPitch{letter, alter, 0};
}

SpelledPitch spellClass(int noteClass, KeySignature key) {
  // The scale as the signature has it.
  for (int letter = 0; letter < 7; ++letter)
    if (auto p = asLetter(noteClass, letter, keyAlter(key, letter)))
      return *p;
  if (key.minor) {
    // The raised seventh and sixth of the minor scale.
    const int tonic = mod(majorTonicLetter(key.fifths) + 5, 7);
    for (int degree : {6, 5}) {
      const int letter = mod(tonic + degree, 7);
      if (auto p = asLetter(noteClass, letter, keyAlter(key, letter) + 1))
        return *p;
    }
  }
  // C major writes E-flat and B-flat; A minor only B-flat, its D-sharp leads to E.
  const bool sharps =
      key.fifths > 0 || (key.fifths == 0 && noteClass != 10 && (key.minor || noteClass != 3));
  for (int letter = 0; letter < 7; ++letter) {
    const int alter = keyAlter(key, letter) + (sharps ? 1 : -1);
    if (std::abs(alter) <= 1)
      if (auto p = asLetter(noteClass, letter, alter))
        return *p;
  }
  for (int letter = 0; letter < 7; ++letter)
    for (int alter : {0, 1, -1})
      if (auto p = asLetter(noteClass, letter, alter))
        return *p;
  return {};
}

// Krumhansl and Kessler's key profiles, from the tonic up.
constexpr std::array<double, 12> MajorProfile = {6.35, 2.23, 3.48, 2.33, 4.38, 4.09,
                                                 2.52, 5.19, 2.39, 3.66, 2.29, 2.88};
constexpr std::array<double, 12> MinorProfile = {6.33, 2.68, 3.52, 5.38, 2.60, 3.53,
                                                 2.54, 4.75, 3.98, 2.69, 3.34, 3.17};

double correlation(const std::array<double, 12>& weights, const std::array<double, 12>& profile,
                   int tonic) {
  double meanW = 0, meanP = 0;
  for (int i = 0; i < 12; ++i) {
    meanW += weights[static_cast<std::size_t>(i)] / 12;
    meanP += profile[static_cast<std::size_t>(i)] / 12;
  }
  double sum = 0, sumW = 0, sumP = 0;
  for (int i = 0; i < 12; ++i) {
    const double w = weights[static_cast<std::size_t>(mod(tonic + i, 12))] - meanW;
    const double p = profile[static_cast<std::size_t>(i)] - meanP;
    sum += w * p;
    sumW += w * w;
    sumP += p * p;
  }
  return sumW == 0 ? 0 : sum / std::sqrt(sumW * sumP);
}

// -5..6: F-sharp major rather than G-flat, D-flat rather than C-sharp.
int fifthsOfMajor(int tonicClass) {
  const int fifths = mod(tonicClass * 7, 12);
  return fifths > 6 ? fifths - 12 : fifths;
}

} // namespace

int keyAlter(KeySignature key, int letter) {
  const int count = std::min(std::abs(key.fifths), 7);
  const auto& order = key.fifths >= 0 ? SharpOrder : FlatOrder;
  for (int i = 0; i < count; ++i)
    if (order[static_cast<std::size_t>(i)] == letter)
      return key.fifths >= 0 ? 1 : -1;
  return 0;
}

SpelledPitch spell(NoteNumber note, KeySignature key) {
  SpelledPitch pitch = spellClass(note % 12, key);
  pitch.octave =
      (note - pitch.alter - NaturalClass[static_cast<std::size_t>(pitch.letter)]) / 12 - 1;
  return pitch;
}

KeySignature findKey(const Tune& tune) {
  std::array<double, 12> weights{};
  for (const TuneNote& n : tune.notes)
    weights[n.note % 12] += std::max(n.lengthMs, 1.0);
  KeySignature best;
  double bestScore = -2;
  for (int tonic = 0; tonic < 12; ++tonic) {
    // C major first, so that a tie keeps the fewer accidentals.
    const int major = mod(tonic * 7, 12);
    const double majorScore = correlation(weights, MajorProfile, major);
    if (majorScore > bestScore + 1e-9) {
      bestScore = majorScore;
      best = {fifthsOfMajor(major), false};
    }
    const int minor = mod(major + 9, 12);
    const double minorScore = correlation(weights, MinorProfile, minor);
    if (minorScore > bestScore + 1e-9) {
      bestScore = minorScore;
      best = {fifthsOfMajor(mod(minor + 3, 12)), true};
    }
  }
  return best;
}

KeySignature keyOf(const Tune& tune) { return tune.key ? *tune.key : findKey(tune); }

std::string germanName(SpelledPitch pitch) {
  // By letter, then flat, natural, sharp: B is the B-flat, H the B.
  static constexpr std::array<std::array<const char*, 3>, 7> names = {{{"Ces", "C", "Cis"},
                                                                       {"Des", "D", "Dis"},
                                                                       {"Es", "E", "Eis"},
                                                                       {"Fes", "F", "Fis"},
                                                                       {"Ges", "G", "Gis"},
                                                                       {"As", "A", "Ais"},
                                                                       {"B", "H", "His"}}};
  const auto letter = static_cast<std::size_t>(std::clamp(pitch.letter, 0, 6));
  const auto alter = static_cast<std::size_t>(std::clamp(pitch.alter, -1, 1) + 1);
  return std::string(names[letter][alter]) + std::to_string(pitch.octave);
}

} // namespace sonvirel
