#pragma once

#include "notation/note_number.h"

#include <QWidget>
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>

class QLabel;

namespace sonvirel {

class KeyShape;
class ReadoutLabel;

// The 61 keys from note 36 to 96 with the note letters above them, the key numbers
// below and the frequency readout at the top right. It takes the focus by Tab only (a
// click on a key leaves the focus where it was); with the focus, Left and Right move a
// mark between the keys and Space presses the marked key as the mouse does.
class KeyboardPanel : public QWidget {
  Q_OBJECT
public:
  explicit KeyboardPanel(QWidget* parent);

  // Throws std::out_of_range for a note the keyboard does not have.
  KeyShape* key(int note) const { return keys_.at(static_cast<std::size_t>(note - LowestNote)); }
  // Blue (white key) or red (black key) while sounding; white or black at rest.
  void showKey(NoteNumber note, bool sounding);
  // A key the pupil is to play next in play-along: amber, hatched (KeyShape::NextColour),
  // sounding or not.
  void showNextKey(NoteNumber note, bool next);
  void showFrequency(std::int64_t hz);
  // A line of text in place of the frequency (a play-along's result), ending at the
  // panel's right edge, over the note letters where it reaches them; the next frequency
  // stands in its usual place again, beside the letters.
  void showReadoutLine(const QString& text);
  QLabel* frequencyReadout() const;
  QLabel* keyNumbers() const { return keyNumbers_; }
  // The key the focus mark is on, shown while the panel has the focus.
  int focusedNote() const { return focusedNote_; }

  std::function<void(NoteNumber note)> onKeyPressed;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void buildKeys();
  void buildLabels();
  void moveFocusMark(int note);
  void showFocusMark(bool shown);
  void paintKey(NoteNumber note);

  std::array<KeyShape*, 61> keys_{}; // in note order
  QLabel* noteLetters_ = nullptr;
  QLabel* keyNumbers_ = nullptr;
  ReadoutLabel* frequencyReadout_ = nullptr;
  int focusedNote_ = 60; // middle C, where a first Tab lands
  std::bitset<128> sounding_;
  std::bitset<128> next_;
};

} // namespace sonvirel
