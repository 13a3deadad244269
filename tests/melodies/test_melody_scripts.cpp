#include "melodies/script_check.h"
#include "player/melodies.h"
#include "player/melody_resource.h"
#include "script/script_actions.h"
#include "script/script_line.h"
#include "script/script_text.h"

#include <QTest>

#include <set>

using namespace Qt::StringLiterals;

namespace sonvirel {

namespace {

// Follows what a script would sound, without sounding it: which notes are on, how long
// it takes, and every call that would cut or double a note.
class SoundingNotes final : public ScriptActions {
public:
  std::set<int> held;
  qint64 ms = 0;
  QStringList faults;

  void playNote(NoteNumber note, int wait) override {
    strike(note);
    ms += wait;
  }
  void playChord(std::span<const NoteNumber> notes, int wait) override {
    std::set<int> once;
    for (NoteNumber note : notes) {
      strike(note);
      if (!once.insert(note).second)
        faults << QStringLiteral("note %1 twice in one chord").arg(note);
    }
    ms += wait;
  }
  void noteOn(NoteNumber note, std::uint8_t) override {
    if (!held.insert(note).second)
      faults << QStringLiteral("note %1 switched on twice").arg(note);
  }
  void noteOff(NoteNumber note, std::uint8_t) override {
    if (held.erase(note) == 0)
      faults << QStringLiteral("note %1 switched off but not on").arg(note);
  }
  void sleep(int wait) override { ms += wait; }

private:
  // A line's own note-off would silence a held note of the same number early.
  void strike(NoteNumber note) {
    if (held.count(note) != 0)
      faults << QStringLiteral("note %1 struck while held").arg(note);
  }
};

std::string_view view(const QByteArray& bytes) { return {bytes.data(), std::size_t(bytes.size())}; }

// Lists compare as text, so that a failure shows what differs and not only the sizes.
QString lines(const QStringList& list) { return list.join(u'\n'); }

// Every entry of the melody list that plays a script.
void addBuiltInRows() {
  for (const Melody& melody : Melodies) {
    if (melody.script.empty())
      continue;
    const QString script = QString::fromUtf8(melody.script.data(), melody.script.size());
    const QString caption = QString::fromUtf8(melody.caption.data(), melody.caption.size());
    QTest::addRow("%s %s", qPrintable(script), qPrintable(caption)) << script;
  }
}

} // namespace

class TestMelodyScripts : public QObject {
  Q_OBJECT

private slots:

  void checkerFindsFaults_data();
  void checkerFindsFaults();
  void builtInScriptsAreWellFormed_data();
  void builtInScriptsAreWellFormed();
  void builtInScriptsPlayThrough_data();
  void builtInScriptsPlayThrough();
  void yesterdayPlaysOneTempoStepSlower();
  void hummelflugPlaysAllItsBarsAtItsVivace();
};

// The checker itself must see each kind of fault, or a clean result proves nothing.
void TestMelodyScripts::checkerFindsFaults_data() {
  QTest::addColumn<QByteArray>("script");
  QTest::addColumn<QStringList>("problems");

  QTest::newRow("every form, sound")
      << "T-\r\n1V60\r\n2H48,55\r\n6472,64,67,60,58,55\r\nN136\r\nP4\r\n1896\r\nPD\r\nN036\r\nT+"_ba
      << QStringList();
  QTest::newRow("rest after the last note")
      << "T-\r\n1V60\r\nPD\r\nT+"_ba << QStringList{u"ends in silence"_s};
  QTest::newRow("rest after the last held note")
      << "N160\r\n1V64\r\nN060\r\nP4"_ba << QStringList{u"ends in silence"_s};
  QTest::newRow("rest inside a held note, then sound")
      << "N160\r\nP4\r\nN060\r\nPH\r\n1V64"_ba << QStringList();
  QTest::newRow("break after the last line")
      << "1V60\r\n"_ba << QStringList{u"a break after the last line"_s};
  QTest::newRow("LF alone") << "1V60\n1V62"_ba << QStringList{u"a line break other than CR LF"_s};
  QTest::newRow("CR alone") << "1V60\r1V62"_ba << QStringList{u"a line break other than CR LF"_s};
  QTest::newRow("empty line") << "1V60\r\n\r\n1V62"_ba << QStringList{u"line 2: empty"_s};
  QTest::newRow("space before a note")
      << "1V 60"_ba << QStringList{u"a space"_s, u"line 1: unknown form"_s};
  QTest::newRow("foreign character")
      << "1V$3C"_ba
      << QStringList{u"a character outside the script's alphabet (36)"_s,
                     u"line 1: unknown form"_s};
  QTest::newRow("duration code N")
      << "1N60"_ba << QStringList{u"line 1: unknown duration code 'N'"_s};
  QTest::newRow("duration code 0")
      << "P0"_ba << QStringList{u"line 1: unknown duration code '0'"_s};
  QTest::newRow("too few notes") << "2V60"_ba
                                 << QStringList{u"line 1: 2 notes expected, 1 found"_s};
  QTest::newRow("too many notes") << "1V60\r\n3V60,64,67,70"_ba
                                  << QStringList{u"line 2: 3 notes expected, 4 found"_s};
  QTest::newRow("empty field") << "2V60,,64"_ba
                               << QStringList{u"line 1: 2 notes expected, 3 found"_s};
  QTest::newRow("below the keyboard")
      << "1V35"_ba << QStringList{u"line 1: note 35 is off the keyboard"_s};
  QTest::newRow("above the keyboard in a chord")
      << "3V60,64,97"_ba << QStringList{u"line 1: note 97 is off the keyboard"_s};
  QTest::newRow("number too large")
      << "1V4294967356"_ba << QStringList{u"line 1: '4294967356' is not a valid integer value"_s};
  QTest::newRow("signed note") << "1V+60"_ba << QStringList{u"line 1: unknown form"_s};
  QTest::newRow("held note never released")
      << "N160\r\n1V64"_ba << QStringList{u"notes left on: 60"_s};
  QTest::newRow("release without hold")
      << "N060"_ba << QStringList{u"line 1: note 60 switched off but not on"_s};
  QTest::newRow("held twice") << "N160\r\nN160\r\nN060"_ba
                              << QStringList{u"line 2: note 60 switched on twice"_s};
  QTest::newRow("five held")
      << "N160\r\nN162\r\nN164\r\nN165\r\nN167\r\nN060\r\nN062\r\nN064\r\nN065\r\nN067"_ba
      << QStringList{u"line 5: 5 notes held at once"_s};
  QTest::newRow("N line of five characters")
      << "N1600\r\nN060"_ba
      << QStringList{u"line 1: unknown form"_s, u"line 2: note 60 switched off but not on"_s};
  QTest::newRow("N with another switch") << "N260"_ba << QStringList{u"line 1: unknown form"_s};
  QTest::newRow("other commands") << "7V60\r\nT\r\nP\r\n0V60"_ba
                                  << QStringList{
                                         u"line 1: unknown form"_s, u"line 2: unknown form"_s,
                                         u"line 3: unknown form"_s, u"line 4: unknown form"_s};
}

void TestMelodyScripts::checkerFindsFaults() {
  QFETCH(QByteArray, script);
  QFETCH(QStringList, problems);

  QCOMPARE(lines(test::ScriptProblems(script)), lines(problems));
}

void TestMelodyScripts::builtInScriptsAreWellFormed_data() {
  QTest::addColumn<QString>("name");
  addBuiltInRows();
}

void TestMelodyScripts::builtInScriptsAreWellFormed() {
  QFETCH(QString, name);

  const QByteArray script = melodyResource({}, name);
  QVERIFY(!script.isEmpty());
  QCOMPARE(lines(test::ScriptProblems(script)), QString());
}

// The player's own line reader accepts every line, and what the lines sound ends in
// silence with the base length where it began.
void TestMelodyScripts::builtInScriptsPlayThrough_data() {
  QTest::addColumn<QString>("name");
  addBuiltInRows();
}

void TestMelodyScripts::builtInScriptsPlayThrough() {
  QFETCH(QString, name);

  SoundingNotes sound;
  ScriptTempo tempo;
  int number = 0;
  for (const std::string& line : splitScriptLines(view(melodyResource({}, name)))) {
    ++number;
    try {
      runScriptLine(line, sound, tempo);
    } catch (const std::exception& error) {
      QFAIL(qPrintable(QStringLiteral("line %1: %2").arg(number).arg(error.what())));
    }
  }
  QCOMPARE(lines(sound.faults), QString());
  QCOMPARE(sound.held.size(), std::size_t(0));
  QCOMPARE(tempo.baseDuration, 720);
  QVERIFY(sound.ms > 0);
}

void TestMelodyScripts::yesterdayPlaysOneTempoStepSlower() {
  const std::vector<std::string> lines = splitScriptLines(view(melodyResource({}, u"melo5"_s)));
  QVERIFY(lines.size() > 2);
  QCOMPARE(lines.front(), "T-");
  QCOMPARE(lines.back(), "T+");
}

// From the default base length of 720 ms, counting the waits the lines ask for: its
// T+ makes a half note 800 ms (a quarter at 150), and all 111 bars of 2/4 sound, the
// last one up to its closing sixteenth.
void TestMelodyScripts::hummelflugPlaysAllItsBarsAtItsVivace() {
  SoundingNotes sound;
  ScriptTempo tempo;
  for (const std::string& line : splitScriptLines(view(melodyResource({}, u"melo4"_s))))
    runScriptLine(line, sound, tempo);
  QCOMPARE(sound.ms, qint64(110 * 800 + 800 / 8));
}

} // namespace sonvirel

QTEST_APPLESS_MAIN(sonvirel::TestMelodyScripts)
#include "test_melody_scripts.moc"
