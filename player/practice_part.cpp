/*
 * Flags each note of a tune as the pupil's or not, by the hand or the track chosen, starting from
 * flags that are all false.
 */
#include "player/practice_part.h"

#include "notation/hand_split.h"
#include "notation/pupil_part.h"

namespace sonvirel {

std::vector<bool> pupilNotesFor(const Tune& tune, const PracticeChoice& choice) {
  // The whole choice is compared, not just the hand: changing the tempo alone already moves
  // Hand::Right from pupilNotes to the split by handsOf.
  if (choice == PracticeChoice{})
    return pupilNotes(tune);
  std::vector<bool> pupil(tune.notes.size(), false);
  switch (choice.hand) {
  case PracticeChoice::Hand::Both:
    pupil.assign(tune.notes.size(), true);
    break;
  case PracticeChoice::Hand::Track:
    for (std::size_t i = 0; i < tune.notes.size(); ++i) {
      const auto voice = static_cast<std::size_t>(tune.notes[i].voice);
      // Voices that share the name are all taken; one without an entry in voiceNames is not.
      pupil[i] = voice < tune.voiceNames.size() && tune.voiceNames[voice] == choice.track;
    }
    break;
  case PracticeChoice::Hand::Right:
  case PracticeChoice::Hand::Left: {
    const PianoHand wanted =
        choice.hand == PracticeChoice::Hand::Right ? PianoHand::Right : PianoHand::Left;
    const std::vector<PianoHand> hands = handsOf(tune);
    for (std::size_t i = 0; i < tune.notes.size(); ++i)
      pupil[i] = hands[i] == wanted;
    break;
  }
  }
  return pupil;
}

} // namespace sonvirel
