#include "notation/hand_split.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace sonvirel {
namespace {

// Notes struck this close together are one chord.
constexpr double SameOnsetMs = 30;
// What one hand spans and holds at a time.
constexpr int ReachSemitones = 16;
constexpr int Fingers = 5;
// Where the hands stand before the first note: around G4 and C3.
constexpr double RightStart = 67, LeftStart = 48;
// How fast a hand's place follows what it plays: the weight of the newest chord.
constexpr double Follow = 0.5;
// What a split at a wide interval inside a chord is worth, per semitone.
constexpr double GapWeight = 2.5;

std::string lowered(const std::string& text) {
  std::string low = text;
  std::transform(low.begin(), low.end(), low.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return low;
}

std::optional<PianoHand> handNamed(const std::string& name) {
  const std::string n = lowered(name);
  const auto has = [&](const char* word) { return n.find(word) != std::string::npos; };
  if (has("right") || has("rechte") || has("rechts") || has("treble") || has("diskant") ||
      n == "rh" || n == "r.h." || has("upper") || has("oben"))
    return PianoHand::Right;
  if (has("left") || has("linke") || has("links") || has("bass") || n == "lh" || n == "l.h." ||
      has("lower") || has("unten"))
    return PianoHand::Left;
  return std::nullopt;
}

// Each voice's hand, where the tune has several.
std::map<int, PianoHand> handsOfVoices(const Tune& tune, const std::map<int, double>& means) {
  std::map<int, PianoHand> hands;
  bool allNamed = true;
  for (const auto& [voice, mean] : means) {
    const auto index = static_cast<std::size_t>(voice);
    const std::optional<PianoHand> named =
        index < tune.voiceNames.size() ? handNamed(tune.voiceNames[index]) : std::nullopt;
    if (named)
      hands[voice] = *named;
    else
      allNamed = false;
  }
  if (allNamed)
    return hands;
  hands.clear();
  if (means.size() == 2) {
    const auto high = means.begin()->second >= std::next(means.begin())->second
                          ? means.begin()->first
                          : std::next(means.begin())->first;
    for (const auto& [voice, mean] : means)
      hands[voice] = voice == high ? PianoHand::Right : PianoHand::Left;
    return hands;
  }
  for (const auto& [voice, mean] : means)
    hands[voice] = mean >= 60 ? PianoHand::Right : PianoHand::Left;
  return hands;
}

struct Held {
  double endMs;
  int note;
  PianoHand hand;
};

// One track's notes, chord by chord.
void splitOneVoice(const Tune& tune, std::vector<PianoHand>& hands) {
  double right = RightStart, left = LeftStart;
  std::vector<Held> held;
  std::size_t i = 0;
  while (i < tune.notes.size()) {
    std::size_t end = i + 1;
    while (end < tune.notes.size() &&
           tune.notes[end].startMs - tune.notes[i].startMs <= SameOnsetMs)
      ++end;
    const double now = tune.notes[i].startMs;
    std::erase_if(held, [now](const Held& h) { return h.endMs <= now + SameOnsetMs; });
    // The chord from the highest note down.
    std::vector<std::size_t> chord;
    for (std::size_t k = i; k < end; ++k)
      chord.push_back(k);
    std::sort(chord.begin(), chord.end(), [&](std::size_t a, std::size_t b) {
      return tune.notes[a].note > tune.notes[b].note;
    });
    int heldRightLow = std::numeric_limits<int>::max(),
        heldLeftHigh = std::numeric_limits<int>::min();
    int heldRightHigh = std::numeric_limits<int>::min(),
        heldLeftLow = std::numeric_limits<int>::max();
    int heldRight = 0, heldLeft = 0;
    for (const Held& h : held) {
      if (h.hand == PianoHand::Right) {
        heldRightLow = std::min(heldRightLow, h.note);
        heldRightHigh = std::max(heldRightHigh, h.note);
        ++heldRight;
      } else {
        heldLeftHigh = std::max(heldLeftHigh, h.note);
        heldLeftLow = std::min(heldLeftLow, h.note);
        ++heldLeft;
      }
    }
    // The first `split` notes (the highest) go to the right hand, the rest to the left.
    std::size_t best = 0;
    double bestCost = std::numeric_limits<double>::infinity();
    for (std::size_t split = 0; split <= chord.size(); ++split) {
      double cost = 0;
      int rHigh = heldRightHigh, rLow = heldRightLow, lHigh = heldLeftHigh, lLow = heldLeftLow;
      for (std::size_t k = 0; k < chord.size(); ++k) {
        const int note = tune.notes[chord[k]].note;
        if (k < split) {
          cost += std::abs(note - right);
          rHigh = std::max(rHigh, note);
          rLow = std::min(rLow, note);
        } else {
          cost += std::abs(note - left);
          lHigh = std::max(lHigh, note);
          lLow = std::min(lLow, note);
        }
      }
      const auto rights = static_cast<int>(split) + heldRight;
      const auto lefts = static_cast<int>(chord.size() - split) + heldLeft;
      if (rights > Fingers || lefts > Fingers)
        cost += 100;
      if (rights > 0 && rHigh - rLow > ReachSemitones)
        cost += 50 + 5.0 * (rHigh - rLow - ReachSemitones);
      if (lefts > 0 && lHigh - lLow > ReachSemitones)
        cost += 50 + 5.0 * (lHigh - lLow - ReachSemitones);
      if (rights > 0 && lefts > 0 && rLow < lHigh)
        cost += 80;
      // Hands part where the chord opens: a melody over its accompaniment.
      if (split > 0 && split < chord.size())
        cost -= GapWeight * (tune.notes[chord[split - 1]].note - tune.notes[chord[split]].note);
      if (cost < bestCost) {
        bestCost = cost;
        best = split;
      }
    }
    double rightSum = 0, leftSum = 0;
    int rights = 0, lefts = 0;
    for (std::size_t k = 0; k < chord.size(); ++k) {
      const TuneNote& n = tune.notes[chord[k]];
      const PianoHand hand = k < best ? PianoHand::Right : PianoHand::Left;
      hands[chord[k]] = hand;
      held.push_back({n.startMs + n.lengthMs, n.note, hand});
      if (hand == PianoHand::Right) {
        rightSum += n.note;
        ++rights;
      } else {
        leftSum += n.note;
        ++lefts;
      }
    }
    if (rights > 0)
      right += Follow * (rightSum / rights - right);
    if (lefts > 0)
      left += Follow * (leftSum / lefts - left);
    // The hands never stand on one place: a hand that wandered into the other's keeps
    // a fifth between them.
    if (right - left < 7) {
      const double middle = (right + left) / 2;
      right = middle + 3.5;
      left = middle - 3.5;
    }
    i = end;
  }
}

} // namespace

std::vector<PianoHand> handsOf(const Tune& tune) {
  std::vector<PianoHand> hands(tune.notes.size(), PianoHand::Right);
  std::map<int, std::pair<double, int>> sums;
  for (const TuneNote& n : tune.notes) {
    auto& [sum, count] = sums[n.voice];
    sum += n.note;
    ++count;
  }
  if (sums.size() > 1) {
    std::map<int, double> means;
    for (const auto& [voice, sumCount] : sums)
      means[voice] = sumCount.first / sumCount.second;
    const std::map<int, PianoHand> voiceHands = handsOfVoices(tune, means);
    for (std::size_t k = 0; k < tune.notes.size(); ++k)
      hands[k] = voiceHands.at(tune.notes[k].voice);
    return hands;
  }
  splitOneVoice(tune, hands);
  return hands;
}

} // namespace sonvirel
