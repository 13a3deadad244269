// MIDI files written here, read into notes in time: each case the whole list of notes,
// in order, as the player gets them.
#include "midi_file_writer.h"
#include "midifile/midi_file_reader.h"
#include "support/melody_file_fixtures.h"

#include <QStringList>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

// "start+length note velocity vVOICE", in milliseconds.
QStringList notesOf(const Tune& tune) {
  QStringList notes;
  for (const TuneNote& n : tune.notes)
    notes << QString("%1+%2 %3 %4 v%5")
                 .arg(n.startMs)
                 .arg(n.lengthMs)
                 .arg(n.note)
                 .arg(n.velocity)
                 .arg(n.voice);
  return notes;
}

// "NUMBER beats/unit start-end: unit starts", in milliseconds.
QStringList barsOf(const Tune& tune) {
  QStringList bars;
  for (const Bar& b : tune.bars) {
    QStringList units;
    for (double u : b.unitStartsMs)
      units << QString::number(u);
    bars << QString("%1 %2/%3 %4-%5: %6")
                .arg(b.number)
                .arg(b.meter.beats)
                .arg(b.meter.beatUnit)
                .arg(b.startMs)
                .arg(b.endMs)
                .arg(units.join(' '));
  }
  return bars;
}

Bytes withChunkAfterHeader(Bytes file, const std::string& type, const Bytes& contents) {
  Bytes chunk(type.begin(), type.end());
  const auto size = static_cast<std::uint32_t>(contents.size());
  chunk.insert(chunk.end(),
               {static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
  chunk.insert(chunk.end(), contents.begin(), contents.end());
  file.insert(file.begin() + 14, chunk.begin(), chunk.end());
  return file;
}

} // namespace

Q_DECLARE_METATYPE(Bytes)

class MidiFileReaderTest : public QObject {
  Q_OBJECT

private slots:
  void notesInTime_data() {
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<int>("moved");

    QTest::newRow("type 0: running status, velocity 0 as note-off, channels as voices")
        << midiFile(0, MsTicks,
                    {MidiTrack()
                         .on(0, 0, 60, 100)
                         .raw(0, {64, 90}) // note-on on channel 1 again, no status
                         .on(0, 1, 48, 80)
                         .raw(250, {48, 0}) // channel 2's note-on of velocity 0
                         .off(0, 0, 60)
                         .raw(0, {64, 0x40}) // note-off, no status
                         .end()})
        << QStringList{"0+250 64 90 v0", "0+250 60 100 v0", "0+250 48 80 v1"} << 0;

    QTest::newRow("type 1: a tempo track halves the time per tick in the middle")
        << midiFile(1, MsTicks,
                    {MidiTrack().tempo(0, 500000).tempo(1000, 250000).end(), MidiTrack()
                                                                                 .on(0, 0, 60)
                                                                                 .off(500, 0, 60)
                                                                                 .on(500, 0, 62)
                                                                                 .off(500, 0, 62)
                                                                                 .on(0, 3, 64)
                                                                                 .off(500, 3, 64)
                                                                                 .end()})
        << QStringList{"0+500 60 100 v1", "1000+250 62 100 v1", "1250+250 64 100 v1"} << 0;

    QTest::newRow("type 1: a later track's tempo change holds for the first too")
        << midiFile(1, MsTicks,
                    {MidiTrack().on(0, 0, 60).off(1000, 0, 60).end(),
                     MidiTrack().tempo(500, 1000000).on(0, 0, 72).off(250, 0, 72).end()})
        << QStringList{"0+1500 60 100 v0", "500+500 72 100 v1"} << 0;

    QTest::newRow("a chord, highest first; percussion left out")
        << midiFile(0, MsTicks,
                    {MidiTrack()
                         .on(0, 0, 60)
                         .on(0, 9, 38)
                         .on(0, 0, 67)
                         .on(0, 0, 64)
                         .off(400, 0, 60)
                         .off(0, 9, 38)
                         .off(0, 0, 67)
                         .off(0, 0, 64)
                         .on(0, 9, 42)
                         .off(100, 9, 42)
                         .end()})
        << QStringList{"0+400 67 100 v0", "0+400 64 100 v0", "0+400 60 100 v0"} << 0;

    QTest::newRow("notes outside the keyboard move by octaves, each counted")
        << midiFile(0, MsTicks,
                    {MidiTrack()
                         .on(0, 0, 0)
                         .off(100, 0, 0)
                         .on(0, 0, 24)
                         .off(100, 0, 24)
                         .on(0, 0, 60)
                         .off(100, 0, 60)
                         .on(0, 0, 108)
                         .off(100, 0, 108)
                         .on(0, 0, 127)
                         .off(100, 0, 127)
                         .end()})
        << QStringList{"0+100 36 100 v0", "100+100 36 100 v0", "200+100 60 100 v0",
                       "300+100 96 100 v0", "400+100 91 100 v0"}
        << 4;

    QTest::newRow("a pitch struck again ends the held one; a held note ends with its track")
        << midiFile(0, MsTicks,
                    {MidiTrack()
                         .on(0, 0, 60)
                         .on(100, 0, 60)
                         .off(100, 0, 60)
                         .off(0, 0, 60) // a second note-off finds nothing held
                         .on(0, 0, 62)
                         .end(300)})
        << QStringList{"0+100 60 100 v0", "100+100 60 100 v0", "200+300 62 100 v0"} << 0;

    QTest::newRow("sysex, other meta events and unknown chunks are skipped")
        << withChunkAfterHeader(midiFile(0, MsTicks,
                                         {MidiTrack()
                                              .raw(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7})
                                              .on(0, 0, 60)
                                              .raw(0, {0xF7, 0x01, 0xF8})
                                              .raw(0, {0xFF, 0x01, 0x02, 'h', 'i'})
                                              .raw(0, {0xB0, 0x07, 0x64}) // volume
                                              .raw(0, {0xC0, 0x05})       // program
                                              .off(200, 0, 60)
                                              .end()}),
                                "XFIH", Bytes{1, 2, 3})
        << QStringList{"0+200 60 100 v0"} << 0;

    QTest::newRow("SMPTE time, 25 frames of 40 ticks: no tempo applies")
        << midiFile(0, 0xE728, {MidiTrack().tempo(0, 250000).on(0, 0, 60).off(300, 0, 60).end()})
        << QStringList{"0+300 60 100 v0"} << 0;

    QTest::newRow("a track's end with nothing after it; a zero-length note stays")
        << midiFile(0, MsTicks,
                    {MidiTrack().on(10, 0, 60).off(0, 0, 60).on(0, 0, 61).off(5, 0, 61)})
        << QStringList{"10+5 61 100 v0", "10+0 60 100 v0"} << 0;
  }
  void notesInTime() {
    QFETCH(Bytes, file);
    QFETCH(QStringList, notes);
    QFETCH(int, moved);
    const ReadTune read = readMidiFile(file, "fallback");
    QCOMPARE(notesOf(read.tune), notes);
    QCOMPARE(read.notesMoved, moved);
  }

  void theTitleIsTheFirstTracksName_data() {
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<QString>("title");
    const MidiTrack notes = MidiTrack().on(0, 0, 60).off(10, 0, 60).end();
    QTest::newRow("UTF-8") << midiFile(1, MsTicks,
                                       {MidiTrack().name(0, "  Für Elise\r\n").end(), notes})
                           << QStringLiteral("Für Elise");
    QTest::newRow("Latin-1") << midiFile(1, MsTicks,
                                         {MidiTrack().name(0, "F\xFCr Elise").end(), notes})
                             << QStringLiteral("Für Elise");
    QTest::newRow("only a later track's")
        << midiFile(
               1, MsTicks,
               {MidiTrack().end(), MidiTrack().name(0, "Piano").on(0, 0, 60).off(10, 0, 60).end()})
        << "fallback";
    QTest::newRow("blank") << midiFile(
                                  0, MsTicks,
                                  {MidiTrack().name(0, " \t ").on(0, 0, 60).off(10, 0, 60).end()})
                           << "fallback";
  }
  void theTitleIsTheFirstTracksName() {
    QFETCH(Bytes, file);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(readMidiFile(file, "fallback").tune.title), title);
  }

  // The first key signature is the piece's: a later one, or one out of range, is not.
  void theKeySignatureIsTheFirstOne_data() {
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<int>("fifths"); // 99: none
    QTest::addColumn<bool>("minor");
    const auto withKeys = [](std::initializer_list<std::pair<int, int>> keys) {
      MidiTrack track;
      for (const auto& [sf, mi] : keys)
        track.raw(0,
                  {0xFF, 0x59, 0x02, static_cast<std::uint8_t>(sf), static_cast<std::uint8_t>(mi)});
      return midiFile(0, MsTicks, {track.on(0, 0, 63).off(10, 0, 63).end()});
    };
    QTest::newRow("E-flat major") << withKeys({{0xFD, 0}}) << -3 << false;
    QTest::newRow("C-sharp minor, then a change") << withKeys({{4, 1}, {0, 0}}) << 4 << true;
    QTest::newRow("none") << withKeys({}) << 99 << false;
    QTest::newRow("eight sharps is no key") << withKeys({{8, 0}}) << 99 << false;
  }
  void theKeySignatureIsTheFirstOne() {
    QFETCH(Bytes, file);
    QFETCH(int, fifths);
    QFETCH(bool, minor);
    const std::optional<KeySignature> key = readMidiFile(file, "").tune.key;
    QCOMPARE(key.has_value(), fifths != 99);
    if (key)
      QCOMPARE(*key, (KeySignature{fifths, minor}));
  }

  // Where the file has no bars, the score counts in the quarter of its first tempo.
  void theQuarterOfTheFirstTempo() {
    const Bytes file = midiFile(
        0, 480,
        {MidiTrack().tempo(0, 600'000).on(0, 0, 60).tempo(480, 300'000).off(0, 0, 60).end()});
    QCOMPARE(readMidiFile(file, "").tune.quarterMs, 600.0);
  }

  // Every refusal, with the problem it names; the window's table has their texts.
  void badFilesAreRefused_data() {
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<int>("problem");
    const MidiTrack notes = MidiTrack().on(0, 0, 60).off(10, 0, 60).end();
    const Bytes good = midiFile(0, MsTicks, {notes});
    const auto row = [](const char* name, Bytes file, MidiFileProblem problem) {
      QTest::newRow(name) << file << static_cast<int>(problem);
    };
    row("empty", {}, MidiFileProblem::NotMidi);
    row("text", Bytes{'1', 'V', '6', '0'}, MidiFileProblem::NotMidi);
    row("header cut", Bytes(good.begin(), good.begin() + 10), MidiFileProblem::Truncated);
    row("track cut", Bytes(good.begin(), good.end() - 3), MidiFileProblem::Truncated);
    {
      Bytes twoTracksOneThere = good;
      twoTracksOneThere[11] = 2;
      row("fewer tracks than the header says", twoTracksOneThere, MidiFileProblem::Truncated);
    }
    row("an event cut at the track's end",
        midiFile(0, MsTicks, {MidiTrack().on(0, 0, 60).raw(10, {0x80, 60})}),
        MidiFileProblem::Truncated);
    row("a data byte before any status", midiFile(0, MsTicks, {MidiTrack().raw(0, {60, 100})}),
        MidiFileProblem::Damaged);
    row("a length of five bytes",
        midiFile(0, MsTicks, {MidiTrack().raw(0, {0xFF, 0x01, 0x81, 0x81, 0x81, 0x81, 0x01})}),
        MidiFileProblem::Damaged);
    row("a status byte as data", midiFile(0, MsTicks, {MidiTrack().raw(0, {0x90, 0x90, 0x40})}),
        MidiFileProblem::Damaged);
    row("type 2", midiFile(2, MsTicks, {notes}), MidiFileProblem::UnsupportedType);
    row("division 0", midiFile(0, 0, {notes}), MidiFileProblem::ZeroDivision);
    row("SMPTE, 0 ticks a frame", midiFile(0, 0xE700, {notes}), MidiFileProblem::ZeroDivision);
    row("tempo 0", midiFile(0, MsTicks, {MidiTrack().tempo(0, 0).on(0, 0, 60).off(1, 0, 60)}),
        MidiFileProblem::ZeroTempo);
    row("past ten hours",
        midiFile(0, 1, {MidiTrack().tempo(0, 0xFFFFFF).on(0, 0, 60).off(0x0FFFFFFF, 0, 60)}),
        MidiFileProblem::TooLong);
    row("percussion only", midiFile(0, MsTicks, {MidiTrack().on(0, 9, 38).off(10, 9, 38).end()}),
        MidiFileProblem::NoNotes);
    row("no tracks", midiFile(1, MsTicks, {}), MidiFileProblem::NoNotes);
    {
      MidiTrack many;
      for (int i = 0; i <= 100'000; ++i)
        many.on(0, 0, 60).off(1, 0, 60);
      row("100,001 notes", midiFile(0, MsTicks, {many}), MidiFileProblem::TooManyNotes);
    }
    {
      Bytes large = good;
      large.resize(10 * 1024 * 1024 + 1);
      row("over 10 MB", large, MidiFileProblem::TooLarge);
    }
  }
  void barsFromTimeSignatures_data() {
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<QStringList>("bars");

    // At MsTicks a tick is a millisecond until the tempo changes.
    QTest::newRow("without a time signature: 4/4, the last bar whole")
        << midiFile(0, MsTicks, {MidiTrack().on(0, 0, 60).off(2500, 0, 60).end()})
        << QStringList{"1 4/4 0-2000: 0 500 1000 1500", "2 4/4 2000-4000: 2000 2500 3000 3500"};

    QTest::newRow("3/4 to 4/4 at bar 3 with the tempo halved there, from another track")
        << midiFile(1, MsTicks,
                    {MidiTrack().meter(0, 3, 4).meter(3000, 4, 4).tempo(0, 1000000).end(),
                     MidiTrack().on(0, 0, 60).off(5000, 0, 60).end()})
        << QStringList{"1 3/4 0-1500: 0 500 1000", "2 3/4 1500-3000: 1500 2000 2500",
                       "3 4/4 3000-7000: 3000 4000 5000 6000"};

    QTest::newRow("an upbeat: the meter stated again after an eighth makes bar 0")
        << midiFile(
               0, MsTicks,
               {MidiTrack().meter(0, 3, 8).meter(250, 3, 8).on(0, 0, 60).off(750, 0, 60).end()})
        << QStringList{"0 3/8 0-250: 0", "1 3/8 250-1000: 250 500 750"};

    QTest::newRow("a change in the middle of a bar ends it there; a bad one is left out")
        << midiFile(0, MsTicks,
                    {MidiTrack()
                         .meter(0, 2, 4)
                         .raw(0, {0xFF, 0x58, 0x04, 0, 2, 24, 8}) // 0/4
                         .meter(1500, 3, 4)
                         .on(0, 0, 60)
                         .off(1500, 0, 60)
                         .end()})
        << QStringList{"1 2/4 0-1000: 0 500", "2 2/4 1000-1500: 1000",
                       "3 3/4 1500-3000: 1500 2000 2500"};
  }
  void barsFromTimeSignatures() {
    QFETCH(Bytes, file);
    QFETCH(QStringList, bars);
    QCOMPARE(barsOf(readMidiFile(file, "x").tune), bars);
  }

  void pedalsInOrderOtherControllersLeftOut() {
    const Bytes file =
        midiFile(1, MsTicks,
                 {MidiTrack().control(0, 0, 64, 127).end(),
                  MidiTrack()
                      .on(0, 0, 60)
                      .control(100, 0, 7, 90)
                      .control(0, 0, 67, 127)
                      .control(100, 0, 64, 0)
                      .control(0, 0, 66, 64)
                      .off(100, 0, 60)
                      .control(0, 9, 64, 127) // a drum kit's pedal is not the piano's
                      .end()});
    QStringList controls;
    for (const TuneControl& c : readMidiFile(file, "x").tune.controls)
      controls << QString("%1 cc%2=%3 v%4").arg(c.atMs).arg(c.controller).arg(c.value).arg(c.voice);
    QCOMPARE(controls,
             (QStringList{"0 cc64=127 v0", "100 cc67=127 v1", "200 cc64=0 v1", "200 cc66=64 v1"}));
  }

  void trackNamesByVoice() {
    const Bytes file =
        midiFile(1, MsTicks,
                 {MidiTrack().name(0, "Piano").end(),
                  MidiTrack().name(0, "Rechte Hand").on(0, 0, 72).off(100, 0, 72).end(),
                  MidiTrack().on(0, 0, 48).off(100, 0, 48).end(),
                  MidiTrack().name(0, "Linke Hand").on(0, 0, 36).off(100, 0, 36).end()});
    QCOMPARE(readMidiFile(file, "x").tune.voiceNames,
             (std::vector<std::string>{"Piano", "Rechte Hand", "", "Linke Hand"}));
  }

  void badFilesAreRefused() {
    QFETCH(Bytes, file);
    QFETCH(int, problem);
    try {
      readMidiFile(file, "x");
      QFAIL("read");
    } catch (const MidiFileError& e) {
      QCOMPARE(static_cast<int>(e.problem()), problem);
    }
  }

  void exactlyAHundredThousandNotesAreRead() {
    MidiTrack many;
    for (int i = 0; i < 100'000; ++i)
      many.on(0, 0, 60).off(1, 0, 60);
    QCOMPARE(readMidiFile(midiFile(0, MsTicks, {many}), "x").tune.notes.size(), 100'000u);
  }
};

QTEST_GUILESS_MAIN(MidiFileReaderTest)
#include "test_midi_file_reader.moc"
