#pragma once

#include "window/computer_keyboard.h"

#include <QHash>
#include <QObject>
#include <QString>

class QKeyEvent;
class QWidget;

namespace sonvirel {

class KeyboardPanel;
class PopupMenu;
class SoundCore;

// Plays the window's notes from the computer keyboard (ComputerKeyboard's two rows,
// F2 and F3 for the octave) whichever control has the focus, unless an edit field has
// it. Only those keys, pressed without modifiers, are taken: every other key keeps its
// meaning. A key held down is a note held through SoundCore::pressNote; leaving the
// window, or hiding it, releases every note still held. "Tastenbuchstaben", which it adds
// to the window's popup menu (off at start), writes on each key of the window's keyboard
// the computer key that plays it.
class ComputerKeyboardInput : public QObject {
  Q_OBJECT
public:
  ComputerKeyboardInput(QWidget& window, PopupMenu& menu, KeyboardPanel& keyboard, SoundCore& core);
  ~ComputerKeyboardInput() override;

  // Stops every note still held; the keys count as up.
  void releaseAll();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool keyPressed(QWidget& receiver, const QKeyEvent& event);
  bool keyReleased(const QKeyEvent& event);
  void addMenuItem(PopupMenu& menu);
  QString captionOf(const ComputerKeyboard::Place& place) const;
  void learnCaption(ComputerKey key, const QString& text);
  // Writes the captions on the keys for the octave of the moment, or takes them away.
  void showCaptions();

  QWidget& window_;
  KeyboardPanel& keyboard_;
  SoundCore& core_;
  ComputerKeyboard keys_;
  bool captionsShown_ = false;
  // What each key typed when last pressed, by keycode: truer than a guess from the locale.
  QHash<quint32, QString> typed_;
};

} // namespace sonvirel
