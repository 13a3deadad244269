#pragma once

#include "window/computer_keyboard.h"

#include <QObject>

class QKeyEvent;
class QWidget;

namespace sonvirel {

class SoundCore;

// Plays the window's notes from the computer keyboard (ComputerKeyboard's two rows,
// F2 and F3 for the octave) whichever control has the focus, unless an edit field has
// it. Only those keys, pressed without modifiers, are taken: every other key keeps its
// meaning. A key held down is a note held through SoundCore::pressNote; leaving the
// window, or hiding it, releases every note still held.
class ComputerKeyboardInput : public QObject {
  Q_OBJECT
public:
  ComputerKeyboardInput(QWidget& window, SoundCore& core);
  ~ComputerKeyboardInput() override;

  const ComputerKeyboard& keys() const { return keys_; }
  // Stops every note still held; the keys count as up.
  void releaseAll();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool keyPressed(QWidget& receiver, const QKeyEvent& event);
  bool keyReleased(const QKeyEvent& event);

  QWidget& window_;
  SoundCore& core_;
  ComputerKeyboard keys_;
};

} // namespace sonvirel
