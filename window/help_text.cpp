#include "window/help_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace sonvirel {
namespace {

struct Entry {
  const char* term;
  const char* text;
};

// The ways to play, one item each.
constexpr Entry WaysToPlay[] = {
    {"Mit der Maus", "eine Taste der Klaviatur oder einen Notenkopf im Notensystem anklicken: "
                     "der Ton klingt 800 ms lang."},
    {"Mit Tab und den Pfeiltasten",
     "mit Tab die Klaviatur wählen (sie kommt nach allen Bedienelementen); Pfeil links und "
     "rechts wählen eine Taste, die Leertaste spielt sie wie ein Mausklick."},
    {"Mit der Computertastatur",
     "solange kein Eingabefeld den Fokus hat, sind zwei Reihen der Tastatur Klaviertasten. Es "
     "zählt die Lage der Taste, nicht ihr Buchstabe: auf einer deutschen Tastatur spielt die "
     "untere Reihe Y X C V B N M , . - die weißen Tasten ab C3 (Note 48), die Tasten S D G H J "
     "L Ö darüber die schwarzen; die Reihe Q W E R T Z U I O P Ü + spielt ab C4 (Note 60), die "
     "Ziffern 2 3 5 6 7 9 0 darüber die schwarzen. Auf einer US-Tastatur beginnt die untere "
     "Reihe mit Z, und die obere hat Y an der Stelle von Z. Ein Ton klingt, solange seine Taste "
     "gedrückt ist; mehrere Tasten zugleich klingen als Akkord. F2 und F3 verschieben beide "
     "Reihen um eine Oktave nach unten oder oben, innerhalb der Klaviatur. „Tastenbuchstaben“ im "
     "Menü (rechte Maustaste) schreibt auf die Tasten der Klaviatur, welche Taste der "
     "Computertastatur sie spielt."},
    {"Ton ausgeben",
     "neben „Ton (Hz)“ eine Frequenz von 65 bis 2100 Hz wählen (mit den Pfeilen daneben oder "
     "Pfeil hoch und runter), dann „Ton ausgeben“ drücken: der nächstliegende Ton der "
     "gleichstufigen Stimmung klingt eine Sekunde lang."},
    {"Melodien", "in der Liste eine der fünf Melodien oder „Sound von PI“ wählen und „Melodie "
                 "spielen“ drücken; derselbe Knopf heißt dann „Stop“ und hält die Melodie an. "
                 "„Tonlänge“ setzt die Grundlänge eines Tons, 400 bis 1200 ms."},
    {"Eigene Melodien",
     "„Melodie öffnen…“ im Menü der rechten Maustaste (Strg+O) öffnet eine MIDI-Datei (Typ 0 "
     "oder 1: .mid, .midi, .kar) oder ein Melodie-Skript; eine Datei, die man auf das Fenster "
     "zieht, öffnet sich ebenso. Die Melodie steht dann unter den eingebauten in der Liste, "
     "mit dem Namen aus der Datei (sonst dem Dateinamen), und spielt wie sie, mit dem gewählten "
     "Instrument. Bei der Tonlänge 720 spielt eine MIDI-Datei in ihrem eigenen Tempo, bei einer "
     "längeren langsamer, bei einer kürzeren schneller. Schlagzeug (Kanal 10) bleibt weg; Noten "
     "außerhalb der Klaviatur erklingen um Oktaven versetzt. Eine Datei, die keine Melodie ist, "
     "abgeschnitten oder unsinnig groß ist (über 10 MB, über 100.000 Noten), meldet eine "
     "Nachricht, und die bisherige Melodie bleibt gewählt."},
    {"Mitspielen",
     "im Menü der rechten Maustaste „Mitspielen“ einschalten, dann „Melodie spielen“: das "
     "Programm wartet auf dich. Die Taste des nächsten Tons ist orange-gelb schraffiert; "
     "spiele sie mit der Maus, der Computertastatur oder dem MIDI-Keyboard. Die Begleitung "
     "(bei einer Melodie aus einer Stimme alle Töne unter dem mittleren C, bei mehreren "
     "Stimmen die tieferen Stimmen) spielt das Programm in deinem Tempo. Bei einem Akkord "
     "zählen alle seine Tasten, wenn sie innerhalb einer halben Sekunde angeschlagen werden. "
     "Eine falsche Taste klingt und wird gezählt, geht aber nicht weiter. Am Ende steht über "
     "der Klaviatur, wie viele Töne beim ersten Versuch richtig waren und wie lange es "
     "gedauert hat. „Stop“ beendet das Mitspielen sofort."},
    {"Mit einem MIDI-Keyboard",
     "im Menü der rechten Maustaste unter „MIDI-Eingang“ das Keyboard wählen: jeder Ton klingt "
     "sofort mit seiner Anschlagstärke und leuchtet auf der Klaviatur, solange die Taste "
     "gedrückt ist; Haltepedal und Tonhöhenrad wirken mit. Wird das Keyboard abgesteckt und "
     "wieder angesteckt, spielt es weiter."},
    {"MIDI-Ausgang",
     "im Menü der rechten Maustaste: der eingebaute Synthesizer oder ein MIDI-Anschluss des "
     "Systems. Verschwindet der gewählte Anschluss, spielt wieder der eingebaute Synthesizer."},
};

// The "Üben" panel, one item per control.
constexpr Entry Practice[] = {
    {"Öffnen", "„Üben…“ im Menü der rechten Maustaste oder Strg+U öffnet das Fenster „Üben“ "
               "neben dem Hauptfenster. Es gilt für die Melodie, die in der Liste gewählt ist; "
               "„Übernehmen“ (oder die Eingabetaste) setzt die Wahl, dann spielt „Melodie "
               "spielen“ so. Sonvirel merkt sich die Wahl für jedes Stück auf diesem Computer."},
    {"Tempo", "25 bis 200 % des eigenen Tempos des Stücks, zusätzlich zur Tonlänge: 50 % bei "
              "der Tonlänge 720 spielt wie die Tonlänge 1440. Darunter steht, was sich ergibt, in "
              "Schlägen pro Minute und in Prozent des eigenen Tempos."},
    {"Schleife", "„Takte wiederholen“ und die Takte von bis: das Programm spielt diese Takte "
                 "immer wieder, beim Spielen wie beim Mitspielen, bis „Stop“."},
    {"Einzählen", "vor dem Spielen ein Takt Klicks, unter 60 Schlägen pro Minute zwei."},
    {"Metronom", "ein Klick auf jeden Schlag, der erste Schlag im Takt hervorgehoben. Einzählen "
                 "und Metronom sind beim Start aus."},
    {"Mitspielen",
     "„Warten“: das Programm wartet auf jeden Ton (wie bisher). „Im Takt“: es hält "
     "das Tempo und sagt am Ende, was pünktlich, zu früh, zu spät, falsch oder "
     "ausgelassen war. Das Kästchen „Mitspielen“ schaltet das Mitspielen ein und aus, wie "
     "„Mitspielen“ im Menü."},
    {"Stimme", "was der Schüler spielt: rechte Hand, linke Hand, beide Hände oder eine Spur der "
               "MIDI-Datei. Den Rest spielt das Programm, oder er bleibt stumm mit „Den Rest "
               "nicht spielen“."},
    {"Name", "freiwillig, der Name des Schülers."},
    {"Unmögliches", "eine Schleife außerhalb des Stücks oder mit vertauschten Takten meldet eine "
                    "Nachricht; die bisherige Wahl bleibt."},
};

constexpr Entry Keys[] = {
    {"F1", "öffnet diese Hilfe."},
    {"Strg+U", "öffnet das Fenster „Üben“; Esc schließt es."},
    {"F4", "übt nach dem Mitspielen die angebotenen Takte („Takte 7–8 üben?“) in der Schleife."},
    {"Strg+H", "öffnet den „Übungsverlauf“ des gewählten Stücks; Esc schließt ihn."},
    {"Esc", "beendet im Hauptfenster das Programm; hier schließt es nur die Hilfe."},
    {"F2, F3", "eine Oktave tiefer oder höher beim Spielen mit der Computertastatur."},
    {"Tab", "geht von Bedienelement zu Bedienelement, zuletzt zur Klaviatur."},
    {"Rechte Maustaste", "öffnet das Menü."},
};

// As app/command_line.cpp parses them; sonvirel --help prints the same in English.
constexpr Entry Options[] = {
    {"--soundfont DATEI",
     "spielt mit dieser SF2- oder SF3-Soundfont statt der General-MIDI-Soundfont des Systems; "
     "ohne die Option gilt die Umgebungsvariable SONVIREL_SOUNDFONT, wenn sie gesetzt ist."},
    {"--audio-driver NAME", "spielt nur über diesen Audiotreiber, etwa pulseaudio, alsa oder jack "
                            "(sonst über den ersten, der geht)."},
    {"--list-devices", "listet die MIDI-Ausgabegeräte, den eingebauten Synthesizer zuerst, dann "
                       "die MIDI-Eingänge, und endet."},
    {"--output GERÄT", "spielt über dieses MIDI-Ausgabegerät: seine Nummer aus --list-devices "
                       "oder ein Teil seines Namens."},
    {"--input GERÄT", "spielt von diesem MIDI-Eingang, etwa einem Keyboard: seine Nummer aus "
                      "--list-devices oder ein Teil seines Namens."},
    {"DATEI", "öffnet diese Melodie (MIDI-Datei oder Melodie-Skript) beim Start; lässt sie sich "
              "nicht öffnen, endet das Programm mit einer Zeile, die den Grund nennt."},
    {"--play", "spielt die Melodie gleich nach dem Start."},
    {"--practice", "startet die Melodie zum Mitspielen: das Programm wartet auf jeden ihrer "
                   "Töne; jede Ergebniszeile steht auch auf der Standardausgabe."},
    {"--pupil NAME", "der Name des Schülers, der mit jeder Übung im Übungsverlauf steht."},
    {"--history", "zeigt die Übungen aus dem Übungsverlauf als Tabelle (die von DATEI, sonst "
                  "alle; mit --pupil nur die des Schülers) und endet."},
    {"--export-ly DATEI NOTEN.ly",
     "schreibt die Melodie der Datei als LilyPond-Partitur nach NOTEN.ly, die LilyPond zum "
     "Notenblatt setzt, und endet."},
    {"-h, --help", "zeigt die Optionen und endet."},
    {"-v, --version", "zeigt die Version und endet."},
};

template <std::size_t N> QString list(const Entry (&entries)[N], bool code) {
  QString html = "<ul>";
  for (const Entry& e : entries)
    html += QString(code ? "<li><code>%1</code> %2</li>" : "<li><b>%1:</b> %2</li>")
                .arg(QString::fromUtf8(e.term).toHtmlEscaped(),
                     QString::fromUtf8(e.text).toHtmlEscaped());
  return html + "</ul>";
}

QString manualParagraph() {
  const QString page = installedManualPage(QCoreApplication::applicationDirPath());
  if (page.isEmpty())
    return QStringLiteral("<p>Ist Sonvirel installiert, zeigt <code>man sonvirel</code> im "
                          "Terminal das Handbuch.</p>");
  return QStringLiteral("<p>Das Handbuch zeigt <code>man sonvirel</code> im Terminal; es liegt in "
                        "<code>%1</code>.</p>")
      .arg(QDir::toNativeSeparators(page).toHtmlEscaped());
}

} // namespace

QString installedManualPage(const QString& binDir) {
  const QString page =
      QDir(binDir + "/..").filePath(QStringLiteral(SONVIREL_MAN_DIR "/man1/sonvirel.1.gz"));
  const QFileInfo info(page);
  return info.isFile() ? info.canonicalFilePath() : QString();
}

QString helpText() {
  return QStringLiteral(
             "<h2>Sonvirel %1</h2>"
             "<p>Das Fenster „Gammaro“ zeigt oben das große Notensystem mit der "
             "chromatischen Tonleiter, darunter eine Klaviatur mit 61 Tasten (MIDI-Noten "
             "36 bis 96, C2 bis C7) und unten die Bedienelemente. Solange ein Ton klingt, "
             "ist seine Taste blau (eine schwarze Taste rot) und sein Notenkopf blau; "
             "rechts über der Klaviatur steht seine Frequenz.</p>"
             "<h3>Spielen</h3>%2"
             "<p>„Instrument“ wählt eines von 15 Instrumenten; „Volume“ und „Balance“ "
             "stellen Lautstärke und Balance ein, „M“ schaltet stumm und zurück, „II“ "
             "stellt die Balance auf die Mitte.</p>"
             "<h3>Üben</h3>%6"
             "<h3>Tasten</h3>%3"
             "<h3>Befehlszeile</h3>"
             "<p><code>sonvirel</code> ohne Optionen öffnet das Fenster.</p>%4"
             "<h3>Handbuch</h3>%5")
      .arg(QStringLiteral(SONVIREL_VERSION), list(WaysToPlay, false), list(Keys, false),
           list(Options, true), manualParagraph(), list(Practice, false));
}

} // namespace sonvirel
