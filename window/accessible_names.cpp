#include "window/accessible_names.h"

#include <QWidget>
#include <algorithm>
#include <bitset>
#include <iterator>

namespace sonvirel {
namespace {

struct AccessibleText {
  const char* objectName;
  const char* name; // empty: the caption is the name
  const char* description;
};

// Written out rather than built from the captions: "M", "II" and "Volume" say little
// when heard.
constexpr AccessibleText MainWindowTexts[] = {
    {"FMus", "", "Töne, Tonleitern und Melodien hören. F1 öffnet die Hilfe."},
    {"i1", "Notensystem",
     "Die chromatische Tonleiter im Violin- und im Bassschlüssel. Ein Klick auf einen Notenkopf "
     "spielt seinen Ton."},
    {"Piano", "Klaviatur",
     "61 Tasten von C2 (36) bis C7 (96). Mit Tab erreichbar: Pfeil links und rechts wählen eine "
     "Taste, die Leertaste spielt sie."},
    {"L89", "Frequenz", "Die Frequenz des zuletzt gespielten Tons"},
    {"Label1", "Notennamen", "Die Namen der weißen Tasten der mittleren Oktave"},
    {"Label3", "Tastennummern", "Die MIDI-Nummer unter jeder weißen Taste"},
    {"RadioGroup1", "Instrument", "Das Instrument der nächsten Töne"},
    {"TrackBar1", "Lautstärke", "Von 0 bis 65535"},
    {"TrackBar2", "Balance", "Von 0 (links) über 65535 (Mitte) bis 131070 (rechts)"},
    {"Button1", "Stumm", "Schaltet stumm und zurück auf die Lautstärke von vorher"},
    {"Button2", "Balance Mitte", "Stellt die Balance auf die Mitte"},
    {"D9", "", "Spielt den Ton, der der gewählten Frequenz am nächsten liegt, eine Sekunde lang"},
    {"Edit1", "Ton (Hz)",
     "Die Frequenz für „Ton ausgeben“, 65 bis 2100 Hz; Pfeil hoch und runter "
     "ändern sie"},
    {"UpDown1", "Ton (Hz) ändern", ""},
    {"Edit2", "Tonlänge (ms)",
     "Die Grundlänge eines Melodietons, 400 bis 1200 ms; Pfeil hoch und runter ändern sie"},
    {"UpDown2", "Tonlänge ändern", ""},
    {"D1", "",
     "Spielt die gewählte Melodie; solange sie spielt, heißt der Knopf „Stop“ und hält sie an"},
    {"LB3", "Melodie", "Die Melodie, die „Melodie spielen“ spielt"},
};

} // namespace

void applyAccessibleNames(QWidget& window) {
  QList<QWidget*> controls = window.findChildren<QWidget*>();
  controls.prepend(&window);
  std::bitset<std::size(MainWindowTexts)> used;
  for (QWidget* control : controls) {
    const QString objectName = control->objectName();
    const auto text = std::find_if(
        std::begin(MainWindowTexts), std::end(MainWindowTexts),
        [&](const AccessibleText& t) { return objectName == QLatin1String(t.objectName); });
    if (text == std::end(MainWindowTexts))
      continue;
    used.set(static_cast<std::size_t>(text - std::begin(MainWindowTexts)));
    if (*text->name)
      control->setAccessibleName(QString::fromUtf8(text->name));
    if (*text->description)
      control->setAccessibleDescription(QString::fromUtf8(text->description));
  }
  // A text left over names a control the window no longer has.
  for (std::size_t i = 0; i < used.size(); ++i)
    if (!used.test(i))
      qWarning("No control %s to name", MainWindowTexts[i].objectName);
}

} // namespace sonvirel
