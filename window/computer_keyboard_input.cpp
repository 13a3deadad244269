#include "window/computer_keyboard_input.h"

#include "core/sound_core.h"
#include "platform/stack_room.h"
#include "window/toolkit/widget_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace sonvirel {
namespace {

ComputerKey computerKey(const QKeyEvent& event) { return {event.nativeScanCode(), event.key()}; }

// A field a user types into keeps every letter, read-only or not.
bool isEditField(const QWidget& widget) {
  return qobject_cast<const QLineEdit*>(&widget) ||
         qobject_cast<const QAbstractSpinBox*>(&widget) ||
         qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget) ||
         widget.testAttribute(Qt::WA_InputMethodEnabled);
}

} // namespace

ComputerKeyboardInput::ComputerKeyboardInput(QWidget& window, SoundCore& core)
    : QObject(&window), window_(window), core_(core) {
  // Installed after the popup menu's filter, so it sees keys first; it takes none of
  // the menu's shortcuts.
  qApp->installEventFilter(this);
}

ComputerKeyboardInput::~ComputerKeyboardInput() { qApp->removeEventFilter(this); }

void ComputerKeyboardInput::releaseAll() {
  for (NoteNumber note : keys_.releaseAll())
    core_.releaseNote(note);
}

bool ComputerKeyboardInput::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType())
    return false;
  auto& widget = static_cast<QWidget&>(*watched);
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease: {
    if (widget.window() != &window_)
      return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    bool taken = false;
    guardedIn(window_, [&] {
      taken = event->type() == QEvent::KeyPress ? keyPressed(widget, key) : keyReleased(key);
    });
    return taken;
  }
  case QEvent::WindowDeactivate:
  case QEvent::Hide:
  case QEvent::Close:
    // Never a hanging note once the keys' releases may go elsewhere.
    if (&widget == &window_)
      guardedIn(window_, [this] { releaseAll(); });
    return false;
  default:
    return false;
  }
}

bool ComputerKeyboardInput::keyPressed(QWidget& receiver, const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  // The focus widget, not the receiver: a key an edit field ignores goes on to its parents.
  QWidget* focus = QApplication::focusWidget();
  if (modifiers != Qt::NoModifier || isEditField(focus ? *focus : receiver))
    return false;
  const ComputerKey key = computerKey(event);
  if (const ComputerKeyboard::Octave octave = ComputerKeyboard::octaveKey(key);
      octave != ComputerKeyboard::Octave::None) {
    if (!event.isAutoRepeat())
      keys_.shiftOctave(octave);
    return true;
  }
  if (!ComputerKeyboard::offsetOf(key))
    return false;
  // A held key repeats; it is still one press. Taken all the same, so that no list or
  // button acts on the letter.
  if (event.isAutoRepeat())
    return true;
  if (!stackHasRoomForNesting()) {
    reportInputDroppedForStack();
    return true;
  }
  // Marked down before it sounds: the note-on pumps, and its release may arrive then.
  if (const std::optional<NoteNumber> note = keys_.press(key))
    core_.pressNote(*note, NoteSounder::Velocity);
  return true;
}

bool ComputerKeyboardInput::keyReleased(const QKeyEvent& event) {
  // X11 repeats a held key as release and press pairs, both marked as repeats.
  const ComputerKey key = computerKey(event);
  if (event.isAutoRepeat())
    return keys_.isDown(key);
  if (!keys_.isDown(key))
    return false;
  if (const std::optional<NoteNumber> note = keys_.release(key))
    core_.releaseNote(*note);
  return true;
}

} // namespace sonvirel
