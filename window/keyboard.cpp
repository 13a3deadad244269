#include "sound/black_keys.h"
#include "window/fmus.h"
#include "window/fonts.h"
#include "window/key_table.h"
#include "window/toolkit/shape.h"
#include "window/toolkit/waits.h"

#include <QLabel>

namespace sonvirel {

QString KeyName(int note) {
  static const char* const syllables[12] = {"Do", "Do",  "Re",  "Re", "Mi", "Fa",
                                            "Fa", "Sol", "Sol", "La", "La", "Si"};
  const int octave = (note - LowestNote) / 12 + 1;
  return QString("%1%2%3").arg(syllables[note % 12]).arg(octave).arg(IsBlackKey(note) ? "d" : "");
}

void TFMus::buildPiano() {
  Piano = new QWidget(P13);
  Piano->setObjectName("Piano");
  Piano->setGeometry(34, 280, 866, 162);
  Piano->setAutoFillBackground(true);
  QPalette pal = Piano->palette();
  pal.setColor(QPalette::Window, QColor(0xF0F0F0));
  Piano->setPalette(pal);
  // The keys and labels set no cursor of their own: the hand shows over the whole panel.
  Piano->setCursor(Qt::PointingHandCursor);

  // White keys first, so that the black keys lie above them, for drawing and for presses.
  for (bool black : {false, true}) {
    for (int note = LowestNote; note <= HighestNote; ++note) {
      if (IsBlackKey(note) != black)
        continue;
      const QRect geometry =
          black ? QRect(KeyLeft[note - LowestNote], KeyTop, BlackKeyWidth, BlackKeyHeight)
                : QRect(KeyLeft[note - LowestNote], KeyTop, WhiteKeyWidth, WhiteKeyHeight);
      auto* key = new TShape(Piano, KeyName(note), geometry, black ? Qt::black : Qt::white);
      key->OnMouseDown = [this](TShape* sender) { La1MouseDown(sender); };
      KeyShapes[note - LowestNote] = key;
    }
  }

  Label1 = new QLabel("C    D    E    F    G    A    H   C  ", Piano);
  Label1->setObjectName("Label1");
  Label1->setGeometry(342, 4, 184, 14);
  Label3 = new QLabel("36 38 40 41 43 45 47 48 50 52 53 55 57 59 60 62 64 65 67 69 71 72 74 76 "
                      "77 79 81 83 84 86 88 89 91 93 95 96",
                      Piano);
  Label3->setObjectName("Label3");
  Label3->setGeometry(3, 144, 856, 13);
  Label3->setFont(KeyNumberFont());
  Label3->setAutoFillBackground(true);
  L89 = new QLabel("264 Hz", Piano);
  L89->setObjectName("L89");
  L89->setGeometry(808, 4, 44, 14);
  for (QLabel* l : {Label1, Label3, L89})
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TFMus::FillKeys() {
  for (int note = LowestNote; note <= HighestNote; ++note)
    Keys[note - LowestNote] = KeyShapes[note - LowestNote];
}

void TFMus::La1MouseDown(TShape* sender) {
  ApplyInstrument();
  for (int note = LowestNote; note <= HighestNote; ++note) {
    if (Key(note) != sender)
      continue;
    NoteOn(static_cast<NoteNumber>(note), 127);
    Sleep(800);
    NoteOff(static_cast<NoteNumber>(note), 127);
    return;
  }
}

} // namespace sonvirel
