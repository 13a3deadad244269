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
    {"FMus", "",
     "Töne, Tonleitern und Melodien hören. F1 öffnet die Hilfe, Strg+U das Üben (Tempo, "
     "Schleife, Einzählen, Metronom)."},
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

// The captions of the panel are German and say enough; the names leave out what the
// description says, so a screen reader reads the name first and short.
constexpr AccessibleText PracticePanelTexts[] = {
    {"practicePanel", "Üben",
     "Tempo, Schleife, Einzählen, Metronom, Mitspielen und Stimme für das gewählte Stück. "
     "„Übernehmen“ oder die Eingabetaste setzen sie, Esc schließt."},
    {"practicePiece", "Stück", ""},
    {"practicePupil", "Name", "Der Name des Schülers, freiwillig"},
    {"practiceTempo", "Tempo in Prozent",
     "25 bis 200 Prozent des eigenen Tempos des Stücks, zusätzlich zur Tonlänge"},
    {"practiceSpeed", "Ergibt", "Das Tempo, mit dem das Stück so spielt"},
    {"practiceLoop", "Schleife", "Wiederholt die Takte von bis, bis „Stop“ gedrückt wird"},
    {"practiceLoopFrom", "Schleife von Takt", ""},
    {"practiceLoopTo", "Schleife bis Takt", ""},
    {"practiceCountIn", "Einzählen",
     "Ein Takt Klicks vor dem Spielen, unter 60 Schlägen pro Minute zwei"},
    {"practiceMetronome", "Metronom",
     "Ein Klick auf jeden Schlag, der erste im Takt hervorgehoben"},
    {"practiceWay", "Mitspielen",
     "Wie „Mitspielen“ im Menü: „Melodie spielen“ spielt mit dem Schüler, wartend oder im Takt"},
    {"practiceWaiting", "Warten", "Das Programm wartet auf jeden Ton des Schülers"},
    {"practiceInTime", "Im Takt",
     "Das Programm hält das Tempo und sagt am Ende, was pünktlich, zu früh, zu spät, falsch oder "
     "ausgelassen war"},
    {"practicePart", "Stimme des Schülers",
     "Rechte Hand, linke Hand, beide Hände oder eine Spur der Datei"},
    {"practiceSilentRest", "Den Rest nicht spielen", ""},
    {"practiceApply", "", "Setzt die Wahl; eine unmögliche wird gemeldet, die bisherige bleibt"},
    {"practiceClose", "", "Schließt das Fenster „Üben“"},
};

template <std::size_t N> void applyTexts(QWidget& window, const AccessibleText (&texts)[N]) {
  QList<QWidget*> controls = window.findChildren<QWidget*>();
  controls.prepend(&window);
  std::bitset<N> used;
  for (QWidget* control : controls) {
    const QString objectName = control->objectName();
    const auto text =
        std::find_if(std::begin(texts), std::end(texts), [&](const AccessibleText& t) {
          return objectName == QLatin1String(t.objectName);
        });
    if (text == std::end(texts))
      continue;
    used.set(static_cast<std::size_t>(text - std::begin(texts)));
    if (*text->name)
      control->setAccessibleName(QString::fromUtf8(text->name));
    if (*text->description)
      control->setAccessibleDescription(QString::fromUtf8(text->description));
  }
  // A text left over names a control the window no longer has.
  for (std::size_t i = 0; i < used.size(); ++i)
    if (!used.test(i))
      qWarning("No control %s to name", texts[i].objectName);
}

} // namespace

void applyAccessibleNames(QWidget& window) { applyTexts(window, MainWindowTexts); }

void applyPracticePanelNames(QWidget& panel) { applyTexts(panel, PracticePanelTexts); }

} // namespace sonvirel
