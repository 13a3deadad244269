#include "window/computer_keyboard_input.h"

#include "core/sound_core.h"
#include "platform/stack_room.h"
#include "window/keyboard_panel.h"
#include "window/toolkit/key_shape.h"
#include "window/toolkit/popup_menu.h"
#include "window/toolkit/widget_guard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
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

ComputerKeyboardInput::ComputerKeyboardInput(QWidget& window, PopupMenu& menu,
                                             KeyboardPanel& keyboard, SoundCore& core)
    : QObject(&window), window_(window), keyboard_(keyboard), core_(core) {
  // Installed after the popup menu's filter, so it sees keys first; it takes none of
  // the menu's shortcuts.
  qApp->installEventFilter(this);
  addMenuItem(menu);
}

void ComputerKeyboardInput::addMenuItem(PopupMenu& menu) {
  PopupMenu::Item& item = menu.addItem("Tastenbuchstaben", QKeySequence(), true);
  item.action->setObjectName("keyLetters");
  item.action->setCheckable(true);
  item.onClick = [this, action = item.action] {
    captionsShown_ = action->isChecked();
    showCaptions();
  };
}

QString ComputerKeyboardInput::captionOf(const ComputerKeyboard::Place& place) const {
  if (const auto found = typed_.find(place.scanCode); found != typed_.end())
    return *found;
  const std::string_view caption =
      QLocale::system().language() == QLocale::German ? place.germanCaption : place.caption;
  return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

void ComputerKeyboardInput::learnCaption(ComputerKey key, const QString& text) {
  if (key.scanCode == 0 || text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace())
    return;
  const QString caption = text.toUpper();
  if (typed_.value(key.scanCode) == caption)
    return;
  typed_.insert(key.scanCode, caption);
  if (captionsShown_)
    showCaptions();
}

void ComputerKeyboardInput::showCaptions() {
  QHash<int, QString> captions;
  if (captionsShown_) {
    // The upper row's caption above the lower row's where both play one note.
    for (const ComputerKeyboard::Place& place : ComputerKeyboard::places()) {
      const int note = keys_.base() + place.offset;
      if (!isKeyboardNote(note))
        continue;
      QString& caption = captions[note];
      caption = caption.isEmpty() ? captionOf(place) : captionOf(place) + '\n' + caption;
    }
  }
  for (int note = LowestNote; note <= HighestNote; ++note)
    keyboard_.key(note)->setCaption(captions.value(note));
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
    // A release counts wherever it goes (an open popup menu takes the keys); a press
    // only in this window.
    if (event->type() == QEvent::KeyPress && widget.window() != &window_)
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
    if (!event.isAutoRepeat() && keys_.shiftOctave(octave) && captionsShown_)
      showCaptions();
    return true;
  }
  if (!ComputerKeyboard::offsetOf(key))
    return false;
  // A held key repeats; it is still one press. Taken all the same, so that no list or
  // button acts on the letter.
  if (event.isAutoRepeat())
    return true;
  learnCaption(key, event.text());
  if (!mayNestDeeper())
    return true;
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
