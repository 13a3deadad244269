// Practice choices as the core takes them: checked against the chosen melody, a
// refused one leaving the previous in place; the chosen melody's bars, tracks and speed.
#include "midi_file_writer.h"
#include "player/melodies.h"
#include "player/melody_file.h"
#include "support/core_fixture.h"
#include "support/guarded_test_main.h"
#include "support/melody_file_fixtures.h"
#include "support/test_files.h"

#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

const QStringList instrument = InstrumentEntries();
const QString playing = "playing on", idle = "playing off";

// The log with each wait folded into the moment of what follows it: "@4000 msg ...".
QStringList timed(const QStringList& log) {
  QStringList out;
  qint64 now = 0;
  for (const QString& entry : log) {
    if (entry.startsWith("sleep "))
      now += entry.mid(6).toLongLong();
    else
      out << QString("@%1 %2").arg(now).arg(entry);
  }
  return out;
}
QStringList at(qint64 ms, const QStringList& entries) {
  QStringList out;
  for (const QString& e : entries)
    out << QString("@%1 %2").arg(ms).arg(e);
  return out;
}
QStringList on(qint64 ms, int note, int velocity = 100) {
  QStringList shown = ShownNoteOn(note, false);
  shown.last() = NoteOnEntry(note, velocity);
  return at(ms, shown);
}
QStringList off(qint64 ms, int note) { return at(ms, ShownNoteOff(note, false)); }
// A click on the percussion channel: the high wood block on the bar line, the low one
// on the other beats, each ended 40 ms later.
QStringList click(qint64 ms, bool barLine) {
  return at(ms, {barLine ? "msg 99 4C 7F 00" : "msg 99 4D 5A 00"});
}
QStringList clickEnd(qint64 ms, bool barLine) {
  return at(ms, {barLine ? "msg 89 4C 00 00" : "msg 89 4D 00 00"});
}
QStringList clicked(qint64 ms, bool barLine) {
  return click(ms, barLine) + clickEnd(ms + 40, barLine);
}
QStringList pedal(qint64 ms, int value) {
  return at(ms,
            {QString("msg B0 40 %1 00").arg(QString::number(value, 16).toUpper(), 2, QChar('0'))});
}
// What "Stop" sends after the notes: every pedal up, both clicks ended.
QStringList released(qint64 ms) {
  return at(ms, {"msg B0 40 00 00", "msg B0 42 00 00", "msg B0 43 00 00", "msg 89 4C 00 00",
                 "msg 89 4D 00 00"});
}
QStringList sweep(qint64 ms) {
  QStringList offs;
  for (int n = 36; n <= 96; ++n)
    offs << ShownNoteOff(n);
  return at(ms, offs);
}

// Four bars of 3/4, then 4/4 from bar 5, a quarter of 500 ms: bar 5 starts at 6000, bar 6
// at 8000, bar 7 at 10000. A note of bar 4 lasts into bar 5, one of bar 6 into bar 7,
// and bar 7 has a note of its own; the pedal goes down with bar 5.
Bytes meterChangeFile() {
  return midiFile(0, MsTicks,
                  {MidiTrack()
                       .meter(0, 3, 4)
                       .on(0, 0, 48)
                       .off(1500, 0, 48)
                       .on(3500, 0, 72) // 5000
                       .meter(1000, 4, 4)
                       .control(0, 0, 64, 127)
                       .on(0, 0, 60)
                       .off(1000, 0, 60) // 7000
                       .on(0, 0, 62, 80)
                       .control(900, 0, 64, 0)
                       .off(100, 0, 62) // 8000
                       .on(0, 0, 64)
                       .on(2000, 0, 65) // 10000
                       .off(500, 0, 65)
                       .off(500, 0, 64)
                       .off(0, 0, 72)
                       .end()});
}

// The pupil's keys by moment: moment, note.
using TimedKeys = QList<QPair<int, int>>;

} // namespace

class CorePracticeTest : public QObject {
  Q_OBJECT

private slots:
  void aRefusedChoiceLeavesThePreviousOne() {
    CoreFixture f;
    f.start();
    f.core->chooseMelody(melodyEntry("Für Elise"));
    PracticeChoice loop;
    loop.loop = PracticeChoice::BarRange{1, 4};
    loop.tempoPercent = 60;
    QVERIFY(!f.core->choosePractice(loop));
    PracticeChoice tooFast = loop;
    tooFast.tempoPercent = 1000;
    const std::optional<PracticeRefusal> refusal = f.core->choosePractice(tooFast);
    QVERIFY(refusal);
    QCOMPARE(QString::fromStdString(refusal->english),
             QString("the tempo must be 25 to 200 percent, not 1000"));
    QCOMPARE(f.core->practiceChoice().tempoPercent, 60);
    QCOMPARE(f.core->practiceChoice().loop, loop.loop);
    // Nothing sounds for a choice.
    QCOMPARE(f.take(), QStringList());
  }

  // Bars 5 and 6 at half speed, with a count-in and the metronome, twice and into a
  // third pass, then "Stop": exactly their notes, in order, the one from bar 4 left out,
  // the one into bar 7 cut at the bar line, bar 7's own never heard.
  void aLoopAtHalfSpeedWithCountInAndMetronome() {
    TestFiles files;
    CoreFixture f;
    f.start();
    f.core->addMelody(openMelodyFile(files.write("meters.mid", meterChangeFile())));
    PracticeChoice choice;
    choice.tempoPercent = 50;
    choice.loop = PracticeChoice::BarRange{5, 6};
    choice.countIn = true;
    choice.metronome = true;
    QVERIFY(!f.core->choosePractice(choice));
    bool stopAsked = false;
    f.midi.onSend = [&] {
      if (f.waits.nowMs() >= 25000 && !stopAsked) {
        stopAsked = true;
        f.post([&] { f.core->playOrStopMelody(); });
      }
    };
    f.playOrStop();

    // A pass: a bar of 4/4 counted in at 60 a minute, then the two bars, 12 s in all.
    const auto pass = [](qint64 t) {
      return clicked(t, true) + clicked(t + 1000, false) + clicked(t + 2000, false) +
             clicked(t + 3000, false) + pedal(t + 4000, 127) + click(t + 4000, true) +
             on(t + 4000, 60) + clickEnd(t + 4040, true) + clicked(t + 5000, false) +
             off(t + 6000, 60) + click(t + 6000, false) + on(t + 6000, 62, 80) +
             clickEnd(t + 6040, false) + clicked(t + 7000, false) + pedal(t + 7800, 0) +
             off(t + 8000, 62) + click(t + 8000, true) + on(t + 8000, 64) +
             clickEnd(t + 8040, true) + clicked(t + 9000, false) + clicked(t + 10000, false) +
             clicked(t + 11000, false) + off(t + 12000, 64) + pedal(t + 12000, 0);
    };
    QCOMPARE(timed(f.take()), at(0, QStringList{playing} + instrument) + pass(0) + pass(12000) +
                                  clicked(24000, true) + clicked(25000, false) + sweep(25290) +
                                  released(25290) + at(25290, {idle}));
    QCOMPARE(f.errors, QStringList());
  }

  // The clicks in both meters, at the piece's own tempo: bar 4 of 3/4, bar 5 of 4/4,
  // counted in by bar 4's meter.
  void theClicksFollowTheMeter() {
    TestFiles files;
    CoreFixture f;
    f.start();
    f.core->addMelody(openMelodyFile(files.write("meters.mid", meterChangeFile())));
    PracticeChoice choice;
    choice.loop = PracticeChoice::BarRange{4, 5};
    choice.countIn = true;
    choice.metronome = true;
    QVERIFY(!f.core->choosePractice(choice));
    bool stopAsked = false;
    f.midi.onSend = [&] {
      if (f.waits.nowMs() >= 5500 && !std::exchange(stopAsked, true))
        f.post([&] { f.core->stopMelody(); });
    };
    f.playOrStop();
    QStringList clicks;
    for (const QString& entry : timed(f.take()))
      if (entry.contains(" msg 99 "))
        clicks << entry.section(' ', 0, 0) + (entry.contains(" 4C ") ? " bar" : " beat");
    // 3/4 counted in (1500 ms), bar 4 in 3/4 from 1500, bar 5 in 4/4 from 3000; the
    // next pass counts in from 5000.
    QCOMPARE(clicks, (QStringList{"@0 bar", "@500 beat", "@1000 beat", "@1500 bar", "@2000 beat",
                                  "@2500 beat", "@3000 bar", "@3500 beat", "@4000 beat",
                                  "@4500 beat", "@5000 bar", "@5500 beat"}));
  }

  // A file's pedals reach the synthesizer in order with its notes, with no practice
  // chosen; at its end and at "Stop" every pedal is let up with the notes.
  void aFilesPedalsReachTheSynthesizer() {
    TestFiles files;
    CoreFixture f;
    f.start();
    f.core->addMelody(
        openMelodyFile(files.write("pedal.mid", midiFile(0, MsTicks,
                                                         {MidiTrack()
                                                              .on(0, 0, 60)
                                                              .control(0, 0, 64, 127)
                                                              .control(100, 0, 67, 100)
                                                              .off(100, 0, 60) // 200
                                                              .control(0, 0, 64, 0)
                                                              .control(0, 0, 66, 127)
                                                              .on(0, 0, 62)
                                                              .off(100, 0, 62)
                                                              .end()}))));
    f.playOrStop();
    QCOMPARE(timed(f.take()), at(0, QStringList{playing} + instrument) + pedal(0, 127) + on(0, 60) +
                                  at(100, {"msg B0 43 64 00"}) + off(200, 60) + pedal(200, 0) +
                                  at(200, {"msg B0 42 7F 00"}) + on(200, 62) + off(300, 62) +
                                  released(300) + at(300, {idle}));
    f.waits.duringWait(f.waits.waitCount() + 1,
                       [&] { f.post([&] { f.core->playOrStopMelody(); }); });
    f.playOrStop();
    // "Stop" during the first wait is seen at the next pump, the note-off's.
    QCOMPARE(timed(f.take()), at(0, QStringList{playing} + instrument) + pedal(0, 127) + on(0, 60) +
                                  at(100, {"msg B0 43 64 00"}) + off(200, 60) + released(200) +
                                  at(200, {idle}));
  }

  // Play-along that waits, over a loop with a count-in: each pass counted in, each pass
  // its own result, until "Stop".
  void aWaitingLoopGivesEachPassItsResult() {
    TestFiles files;
    CoreFixture f;
    f.start();
    f.core->addMelody(openMelodyFile(files.write("meters.mid", meterChangeFile())));
    f.core->setPractice(true);
    PracticeChoice choice;
    choice.tempoPercent = 50;
    choice.loop = PracticeChoice::BarRange{5, 6};
    choice.countIn = true;
    choice.hand = PracticeChoice::Hand::Both;
    QVERIFY(!f.core->choosePractice(choice));
    const auto key = [&](int note) {
      f.core->pressNote(static_cast<NoteNumber>(note), 100);
      f.core->releaseNote(static_cast<NoteNumber>(note));
    };
    f.waits.duringAwait(1, 100, [&] { key(60); });
    f.waits.duringAwait(2, 100, [&] { key(62); });
    f.waits.duringAwait(3, 100, [&] { key(64); });
    f.waits.duringAwait(4, 100, [&] { key(61); }); // wrong
    f.waits.duringAwait(5, 100, [&] { key(60); });
    f.waits.duringAwait(6, 100, [&] { key(62); });
    f.waits.duringAwait(7, 100, [&] { key(64); });
    f.waits.duringAwait(8, 100, [&] { f.core->playOrStopMelody(); });
    // Each pass's judged notes, by bar and wrong keys, for the lesson record.
    QStringList judged;
    f.core->tellPracticeResults([&](const PracticeResult& result) {
      QStringList pass;
      for (const PracticeResult::Judged& j : result.judged)
        pass << QString("bar %1 wrong %2").arg(j.bar).arg(j.wrongKeys);
      judged << pass.join(", ");
    });
    f.playOrStop();
    QCOMPARE(judged, (QStringList{"bar 5 wrong 0, bar 5 wrong 0, bar 6 wrong 0",
                                  "bar 5 wrong 1, bar 5 wrong 0, bar 6 wrong 0"}));
    QStringList seen;
    for (const QString& entry : timed(f.take())) {
      const QString what = entry.section(' ', 1);
      if (what.startsWith("msg 99 ") || what.startsWith("next ") || what.startsWith("result ") ||
          what == idle)
        seen << what;
    }
    const QStringList countIn{"msg 99 4C 7F 00", "msg 99 4D 5A 00", "msg 99 4D 5A 00",
                              "msg 99 4D 5A 00"};
    const QStringList pass{"next 60 on",  "next 60 off", "next 62 on",
                           "next 62 off", "next 64 on",  "next 64 off"};
    const QStringList expected =
        countIn + pass +
        QStringList{"result Richtig beim ersten Versuch: 3 von 3 \u00B7 Zeit: 0:00"} + countIn +
        pass + QStringList{"result Richtig beim ersten Versuch: 2 von 3 \u00B7 Zeit: 0:00"} +
        countIn + QStringList{"next 60 on", "next 60 off", idle};
    QCOMPARE(seen, expected);
    QCOMPARE(f.errors, QStringList());
  }

  // The metronome beside a play-along that waits keeps the clock's beat while the tune
  // waits for the pupil.
  void aWaitingPlayAlongKeepsTheBeat() {
    TestFiles files;
    CoreFixture f;
    f.start();
    f.core->addMelody(openMelodyFile(files.write("meters.mid", meterChangeFile())));
    f.core->setPractice(true);
    PracticeChoice choice;
    choice.loop = PracticeChoice::BarRange{5, 5};
    choice.metronome = true;
    choice.hand = PracticeChoice::Hand::Both;
    QVERIFY(!f.core->choosePractice(choice));
    const auto key = [&](int note) {
      f.core->pressNote(static_cast<NoteNumber>(note), 100);
      f.core->releaseNote(static_cast<NoteNumber>(note));
    };
    // Bar 5 holds C4 and D4, and its pedal goes up 900 ms after D4's moment: the pass
    // lasts until then. The pupil comes in late and the beat goes on.
    f.waits.inputAt(1200, [&] { key(60); });
    f.waits.inputAt(1700, [&] { key(62); });
    f.waits.inputAt(2100, [&] { f.core->playOrStopMelody(); });
    QStringList clicks;
    f.midi.onSend = [&] {
      const QString& sent = f.log.entries.last();
      if (sent.startsWith("msg 99 "))
        clicks
            << QString("@%1 %2").arg(f.waits.nowMs()).arg(sent.contains(" 4C ") ? "bar" : "beat");
    };
    f.playOrStop();
    QCOMPARE(clicks, (QStringList{"@0 bar", "@500 beat", "@1000 beat", "@1500 beat", "@2000 bar"}));
    // The pedal: down for the bar, waiting for the pupil's first note, up at the stop.
    QStringList pedals;
    for (const QString& entry : f.log.entries)
      if (entry.startsWith("msg B0 "))
        pedals << entry;
    QCOMPARE(pedals, (QStringList{"msg B0 40 7F 00", "msg B0 40 00 00", "msg B0 42 00 00",
                                  "msg B0 43 00 00"}));
    // The last click ends with the stop.
    QVERIFY(f.log.entries.contains("msg 89 4C 00 00"));
    QCOMPARE(f.errors, QStringList());
  }

  // In time: a bar counted in, the tune keeps its tempo, each of the pupil's notes
  // judged; nothing waits for the pupil.
  void inTimeEachNoteIsJudged_data() {
    QTest::addColumn<TimedKeys>("keys"); // moment, note
    QTest::addColumn<QString>("result");
    // Counted in for 2000 ms at 120 a minute: C4 due at 2000, D4 at 3000, E4 at 4000.
    QTest::newRow("on time, late, a wrong key instead of the last")
        << TimedKeys{{2010, 60}, {3150, 62}, {4000, 70}}
        << "Im Takt: 1 von 3 \u00B7 zu fr\u00FCh: 0 \u00B7 zu sp\u00E4t: 1 \u00B7 verpasst: 1 "
           "\u00B7 falsche Tasten: 1";
    QTest::newRow("early, on time, on time")
        << TimedKeys{{1900, 60}, {3000, 62}, {4040, 64}}
        << "Im Takt: 2 von 3 \u00B7 zu fr\u00FCh: 1 \u00B7 zu sp\u00E4t: 0 \u00B7 verpasst: 0 "
           "\u00B7 falsche Tasten: 0";
    QTest::newRow("nothing played")
        << TimedKeys{}
        << "Im Takt: 0 von 3 \u00B7 zu fr\u00FCh: 0 \u00B7 zu sp\u00E4t: 0 \u00B7 verpasst: 3 "
           "\u00B7 falsche Tasten: 0";
  }
  void inTimeEachNoteIsJudged() {
    QFETCH(TimedKeys, keys);
    QFETCH(QString, result);
    TestFiles files;
    CoreFixture f;
    f.start();
    f.core->addMelody(openMelodyFile(files.write("meters.mid", meterChangeFile())));
    f.core->setPractice(true);
    PracticeChoice choice;
    choice.loop = PracticeChoice::BarRange{5, 6};
    choice.hand = PracticeChoice::Hand::Both;
    choice.way = PracticeChoice::Way::InTime;
    QVERIFY(!f.core->choosePractice(choice));
    for (const QPair<int, int>& key : keys)
      f.waits.inputAt(key.first, [&f, note = key.second] {
        f.core->pressNote(static_cast<NoteNumber>(note), 100);
        f.core->releaseNote(static_cast<NoteNumber>(note));
      });
    // The passage ends at 6000; the second pass is stopped as it is counted in.
    f.waits.inputAt(6100, [&] { f.core->playOrStopMelody(); });
    // Each click at the clock's moment; every note-on is one of the pupil's keys.
    QStringList clicks;
    int notes = 0;
    f.midi.onSend = [&] {
      const QString& sent = f.log.entries.last();
      if (sent.startsWith("msg 99 "))
        clicks << QString("@%1").arg(f.waits.nowMs());
      notes += sent.startsWith("msg 90 ");
    };
    f.playOrStop();
    QStringList results;
    for (const QString& entry : f.take())
      if (entry.startsWith("result "))
        results << entry.section(' ', 1);
    QCOMPARE(results, QStringList{result});
    // Counted in, and not a note of the program's: the pupil plays both hands.
    QCOMPARE(clicks, (QStringList{"@0", "@500", "@1000", "@1500", "@6000"}));
    QCOMPARE(notes, keys.size());
    QCOMPARE(f.errors, QStringList());
  }

  void theChosenMelodysBarsAndSpeed() {
    CoreFixture f;
    f.start();
    f.core->chooseMelody(melodyEntry("Für Elise"));
    const Bars bars = f.core->melodyBars();
    QVERIFY(bars.size() > 100);
    QCOMPARE(bars.front().number, 0);
    QCOMPARE(bars.front().meter, (Meter{3, 8}));
    // An eighth of 360 ms at the first tone length.
    QCOMPARE(bars.at(1).startMs, 360.0);
    QCOMPARE(f.core->melodySpeed().percentOfOwn, 100);
    f.core->chooseToneLength(1080);
    QCOMPARE(qRound(f.core->melodySpeed().beatsPerMinute * 100), 11111);
    QCOMPARE(f.core->melodySpeed().percentOfOwn, 67);
    // A script has no track names.
    QVERIFY(f.core->melodyTrackNames().empty());
    f.core->chooseMelody(melodyEntry("Sound von PI"));
    QVERIFY(f.core->melodyBars().empty());
  }
};

GUARDED_TEST_MAIN(CorePracticeTest)
#include "test_core_practice.moc"
