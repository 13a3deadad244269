#include "window/keyboard_panel.h"

#include "notation/black_keys.h"
#include "sound/note_frequency.h"
#include "window/fonts.h"
#include "window/key_table.h"
#include "window/panel_colour.h"
#include "window/toolkit/key_shape.h"
#include "window/toolkit/readout_label.h"
#include "window/toolkit/widget_guard.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

namespace sonvirel {
namespace {

QString frequencyReading(std::int64_t hz) { return QString::number(hz) + " Hz"; }

constexpr QRect ReadoutPlace(808, 4, 44, 14);

} // namespace

KeyboardPanel::KeyboardPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("Piano");
  setGeometry(34, 280, 866, 162);
  fillWithPanelColour(*this);
  // The keys and labels set no cursor of their own: the hand shows over the whole panel.
  setCursor(Qt::PointingHandCursor);
  // Tab alone: a click on a key must not take the focus from the control that has it.
  setFocusPolicy(Qt::TabFocus);
  buildKeys();
  buildLabels();
}

void KeyboardPanel::buildKeys() {
  // White keys first, so that the black keys lie above them, for drawing and for presses.
  for (bool black : {false, true}) {
    for (int note = LowestNote; note <= HighestNote; ++note) {
      if (isBlackKey(note) != black)
        continue;
      auto* key =
          new KeyShape(this, keyName(note), keyGeometry(note), black ? Qt::black : Qt::white);
      key->setAccessibleName(keySpokenName(note));
      key->setAccessibleDescription(black ? QStringLiteral("schwarze Taste")
                                          : QStringLiteral("weiße Taste"));
      key->onMouseDown = [this, note] {
        if (onKeyPressed)
          onKeyPressed(static_cast<NoteNumber>(note));
      };
      keys_[static_cast<std::size_t>(note - LowestNote)] = key;
    }
  }
}

void KeyboardPanel::buildLabels() {
  noteLetters_ = new QLabel("C    D    E    F    G    A    H   C  ", this);
  noteLetters_->setObjectName("Label1");
  noteLetters_->setGeometry(342, 4, 184, 14);
  keyNumbers_ = new QLabel("36 38 40 41 43 45 47 48 50 52 53 55 57 59 60 62 64 65 67 69 71 72 74 "
                           "76 77 79 81 83 84 86 88 89 91 93 95 96",
                           this);
  keyNumbers_->setObjectName("Label3");
  keyNumbers_->setGeometry(3, 144, 856, 13);
  keyNumbers_->setFont(keyNumberFont());
  keyNumbers_->setAutoFillBackground(true);
  for (QLabel* l : {noteLetters_, keyNumbers_})
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The reading grows to the right with its text ("2093 Hz" is wider than "264 Hz"),
  // as the window's labels always have; the keys' readings are shaped before any press.
  frequencyReadout_ = new ReadoutLabel(this, "L89", ReadoutPlace);
  QStringList keyReadings;
  for (int note = LowestNote; note <= HighestNote; ++note)
    keyReadings << frequencyReading(noteToHz(static_cast<NoteNumber>(note)));
  frequencyReadout_->prepare(keyReadings);
  frequencyReadout_->showText("264 Hz");
}

void KeyboardPanel::showKey(NoteNumber note, bool sounding) {
  sounding_.set(note & 0x7F, sounding);
  paintKey(note);
}

void KeyboardPanel::showNextKey(NoteNumber note, bool next) {
  next_.set(note & 0x7F, next);
  paintKey(note);
}

void KeyboardPanel::paintKey(NoteNumber note) {
  const bool black = isBlackKey(note);
  KeyShape* shape = key(note);
  if (sounding_.test(note & 0x7F))
    shape->setBrushColor(black ? Qt::red : Qt::blue);
  else
    shape->setBrushColor(black ? Qt::black : Qt::white);
  // The mark shows over a sounding key too: a note repeated, or a chord half played,
  // is still to play.
  shape->setNextMarked(next_.test(note & 0x7F));
}

void KeyboardPanel::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
  case Qt::Key_Left:
    guardedIn(*this, [this] { moveFocusMark(std::max(focusedNote_ - 1, LowestNote)); });
    break;
  case Qt::Key_Right:
    guardedIn(*this, [this] { moveFocusMark(std::min(focusedNote_ + 1, HighestNote)); });
    break;
  case Qt::Key_Space:
    // A held Space is one press, as a held mouse button is. press() guards itself, as
    // for the mouse.
    if (!event->isAutoRepeat())
      key(focusedNote_)->press();
    break;
  default:
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
}

void KeyboardPanel::focusInEvent(QFocusEvent* event) {
  showFocusMark(true);
  QWidget::focusInEvent(event);
}

void KeyboardPanel::focusOutEvent(QFocusEvent* event) {
  showFocusMark(false);
  QWidget::focusOutEvent(event);
}

void KeyboardPanel::moveFocusMark(int note) {
  if (note == focusedNote_)
    return;
  key(focusedNote_)->setFocusMarked(false);
  focusedNote_ = note;
  showFocusMark(hasFocus());
}

void KeyboardPanel::showFocusMark(bool shown) {
  KeyShape* marked = key(focusedNote_);
  marked->setFocusMarked(shown);
  if (shown) {
    // Screen readers follow the key, not the panel.
    QAccessibleEvent event(marked, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }
}

QLabel* KeyboardPanel::frequencyReadout() const { return frequencyReadout_; }

void KeyboardPanel::showFrequency(std::int64_t hz) {
  noteLetters_->show();
  if (frequencyReadout_->pos() != ReadoutPlace.topLeft()) {
    frequencyReadout_->setFixedSize(ReadoutPlace.size());
    frequencyReadout_->move(ReadoutPlace.topLeft());
  }
  frequencyReadout_->showText(frequencyReading(hz));
}

void KeyboardPanel::showReadoutLine(const QString& text) {
  frequencyReadout_->showText(text);
  constexpr int Margin = 8;
  frequencyReadout_->move(std::min(ReadoutPlace.x(), width() - Margin - frequencyReadout_->width()),
                          ReadoutPlace.y());
  // A line long enough to reach the note letters stands in their place until the next
  // note sounds.
  noteLetters_->setVisible(frequencyReadout_->x() > noteLetters_->geometry().right() + Margin);
}

} // namespace sonvirel
