#pragma once

#include "notation/note_number.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QLabel;

namespace sonvirel {

class KeyShape;
class ReadoutLabel;

// The 61 keys from note 36 to 96 with the note letters above them, the key numbers
// below and the frequency readout at the top right.
class KeyboardPanel : public QWidget {
  Q_OBJECT
public:
  explicit KeyboardPanel(QWidget* parent);

  // Throws std::out_of_range for a note the keyboard does not have.
  KeyShape* key(int note) const { return keys_.at(static_cast<std::size_t>(note - LowestNote)); }
  // Blue (white key) or red (black key) while sounding; white or black at rest.
  void showKey(NoteNumber note, bool sounding);
  void showFrequency(std::int64_t hz);
  QLabel* frequencyReadout() const;
  QLabel* keyNumbers() const { return keyNumbers_; }

  std::function<void(NoteNumber note)> onKeyPressed;

private:
  void buildKeys();
  void buildLabels();

  std::array<KeyShape*, 61> keys_{}; // in note order
  QLabel* noteLetters_ = nullptr;
  QLabel* keyNumbers_ = nullptr;
  ReadoutLabel* frequencyReadout_ = nullptr;
};

} // namespace sonvirel
