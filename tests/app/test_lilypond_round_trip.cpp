// `sonvirel --export-ly` as a teacher uses it: files written here are exported, LilyPond
// compiles each score to MIDI, and that MIDI must play the file's notes at the file's
// onsets, spelled in the file's key.
#include "midi_file_writer.h"
#include "midifile/midi_file_reader.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <tuple>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

// Ticks to the quarter, in the file header and in every conversion from quarters. 480 divides
// evenly for each length used here: a sixteenth is 120 ticks, a triplet eighth 160.
constexpr int Division = 480;

// In quarters, on the track that plays it: 0 the right hand, 1 the left.
struct QuarterNote {
  // Not the track number in the file: the conductor comes first there, so the right hand (0) is
  // written as the file's second track and the left (1) as its third.
  int track;
  double start;
  double length;
  // The MIDI key number. 60 is middle C, LilyPond's c', so 63 is ees' in E-flat major.
  int note;
};
using QuarterNotes = std::vector<QuarterNote>;

// Picks one hand's notes and turns their absolute times into the deltas a MIDI track holds. `meta`
// goes in front as raw bytes that must carry their own delta times; it may be empty.
MidiTrack trackOf(const QuarterNotes& notes, int track, std::vector<std::uint8_t> meta) {
  // The order of the fields matters to the sort: at equal ticks false comes before true, so a note
  // ends before the next one starts. A key struck again at that moment would otherwise be cut off
  // by the end of its first stroke.
  std::vector<std::tuple<std::uint32_t, bool, int>> events; // tick, on, note
  for (const QuarterNote& n : notes)
    if (n.track == track) {
      events.emplace_back(static_cast<std::uint32_t>(n.start * Division), true, n.note);
      events.emplace_back(static_cast<std::uint32_t>((n.start + n.length) * Division), false,
                          n.note);
    }
  std::sort(events.begin(), events.end());
  MidiTrack out;
  if (!meta.empty())
    out.bytes.insert(out.bytes.end(), meta.begin(), meta.end());
  // The tick of the event before. A quarter from 0 followed at once by another note gives the
  // deltas 0, 480, 0.
  std::uint32_t at = 0;
  for (const auto& [tick, on, note] : events) {
    if (on)
      out.on(tick - at, 0, note);
    else
      out.off(tick - at, 0, note);
    at = tick;
  }
  return out.end();
}

// Returns all the program printed, errors included, as the two channels are merged.
QString run(const QString& program, const QStringList& arguments, int* status = nullptr) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  // Also taken when the program cannot be started. `status` is then left as the caller set it.
  if (!process.waitForFinished(120'000))
    return program + " did not finish";
  if (status)
    *status = process.exitCode();
  return QString::fromLocal8Bit(process.readAll());
}

// One "key onset" entry a note, such as "65 500". Sorting makes the order of tracks and of chord
// notes irrelevant, while a missing or doubled note still shows. Lengths are not compared.
QStringList notesText(const Tune& tune) {
  QStringList text;
  for (const TuneNote& n : tune.notes)
    text << QString("%1 %2").arg(n.note).arg(n.startMs, 0, 'f', 0);
  text.sort();
  return text;
}

} // namespace

Q_DECLARE_METATYPE(QuarterNotes)

class LilyPondRoundTripTest : public QObject {
  Q_OBJECT

private slots:
  void theSheetPlaysTheFile_data() {
    QTest::addColumn<int>("microsecondsPerQuarter");
    QTest::addColumn<int>("laterMicrosecondsPerQuarter"); // from the second bar; 0: none
    QTest::addColumn<int>("beats");                       // of quarters in a bar; 0: no meter
    QTest::addColumn<int>("fifths");
    QTest::addColumn<QuarterNotes>("notes");
    QTest::addColumn<QString>("spelled"); // in the .ly text

    // The tie: key 75 sounds from quarter 6 to 9, over the bar line at 8. The sheet has to write
    // it as two notes, yet only one onset may come back.
    QTest::newRow("E-flat major, both hands, a tie over the bar line")
        << 500'000 << 0 << 0 << -3
        << QuarterNotes{{0, 0, 1, 63},     {0, 1, 0.5, 65}, {0, 1.5, 0.5, 67}, {0, 2, 1.5, 68},
                        {0, 3.5, 0.5, 70}, {0, 4, 2, 72},   {0, 6, 3, 75},     {0, 9, 1, 74},
                        {0, 10, 2, 75},    {1, 0, 2, 51},   {1, 0, 2, 55},     {1, 2, 2, 46},
                        {1, 4, 4, 44},     {1, 8, 4, 51}}
        << "ees'4 f'8[ g'8] aes'4. bes'8";
    // 60,000,000 / 666,667 is a hair under 90, which is why onsets are compared as rounded
    // milliseconds. Both hands rest from quarter 1 to 2.
    QTest::newRow("triplets, rests and sixteenths at 90 a minute")
        << 666'667 << 0 << 0 << 0
        << QuarterNotes{{0, 0, 1.0 / 3, 72},
                        {0, 1.0 / 3, 1.0 / 3, 74},
                        {0, 2.0 / 3, 1.0 / 3, 76},
                        {0, 2, 0.25, 77},
                        {0, 2.25, 0.25, 76},
                        {0, 2.5, 0.5, 74},
                        {0, 3, 1, 72},
                        {1, 0, 1, 48},
                        {1, 2, 2, 43}}
        << "\\tuplet 3/2 { c''8[ d''8 e''8] }";
    QTest::newRow("D major, its F-sharp and C-sharp")
        << 600'000 << 0 << 0 << 2
        << QuarterNotes{{0, 0, 1, 62}, {0, 1, 1, 66}, {0, 2, 1, 69}, {0, 3, 1, 73}, {0, 4, 4, 74}}
        << "d'4 fis'4 a'4 cis''4";
    // Onsets show whether the tempo changes at the right place: the first bar lasts 3 x 500 ms, so
    // the note at quarter 6 falls at 1500 + 3 x 750 = 3750 ms.
    QTest::newRow("3/4, slower from the second bar")
        << 500'000 << 750'000 << 3 << -1
        << QuarterNotes{{0, 0, 2, 65},     {0, 2, 1, 69}, {0, 3, 1, 70}, {0, 4, 0.5, 72},
                        {0, 4.5, 0.5, 70}, {0, 5, 1, 69}, {0, 6, 3, 65}, {1, 0, 3, 41},
                        {1, 3, 3, 46},     {1, 6, 3, 41}}
        << "\\time 3/4 \\tempo 4 = 120 f'2 a'4 | % 1\n  \\tempo 4 = 80 bes'4";
  }
  void theSheetPlaysTheFile() {
    QFETCH(int, microsecondsPerQuarter);
    QFETCH(int, laterMicrosecondsPerQuarter);
    QFETCH(int, beats);
    // Sharps count up from 0, flats down. The key event stores it as a signed byte, so -3 is
    // written as 0xFD.
    QFETCH(int, fifths);
    QFETCH(QuarterNotes, notes);
    QFETCH(QString, spelled);

    QTemporaryDir dir;
    const QString midi = dir.filePath("piece.mid"), ly = dir.filePath("piece.ly");
    // The conductor: the tempo (another from the second bar on, where given), the key,
    // the meter (4/4 where none is given).
    MidiTrack conductor;
    // A title LilyPond must be given quoted: quotes, a backslash, an umlaut.
    conductor.name(0, "Walzer \"für F\" \\ 1")
        .tempo(0, static_cast<std::uint32_t>(microsecondsPerQuarter))
        .raw(0, {0xFF, 0x59, 0x02, static_cast<std::uint8_t>(fifths), 0x00});
    // The meter event gives the lower number as a power of two: 0x02 means 2^2, quarters.
    if (beats)
      conductor.raw(0, {0xFF, 0x58, 0x04, static_cast<std::uint8_t>(beats), 0x02, 24, 8});
    // All events before this one have delta 0, so the delta is also the absolute tick of the
    // second bar: 3 x 480 = 1440 in 3/4, 1920 without a meter.
    if (laterMicrosecondsPerQuarter)
      conductor.tempo(static_cast<std::uint32_t>((beats ? beats : 4) * Division),
                      static_cast<std::uint32_t>(laterMicrosecondsPerQuarter));
    // Format 1: the tracks run side by side from tick 0, so the conductor's tempo and key hold for
    // both hands.
    const std::vector<std::uint8_t> bytes =
        midiFile(1, Division, {conductor.end(), trackOf(notes, 0, {}), trackOf(notes, 1, {})});
    QFile file(midi);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Closed first, so that the bytes are on disk when the other process reads them.
    file.close();

    int status = -1;
    // A successful export prints nothing at all; a warning would fail here too.
    QCOMPARE(run(SONVIREL_EXECUTABLE, {"--export-ly", midi, ly}, &status), QString());
    QCOMPARE(status, 0);
    QFile written(ly);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    // An exact search, blanks and line breaks included: the 3/4 row also fixes the bar comment and
    // the indentation of the next line.
    QVERIFY2(text.contains(spelled), qPrintable(text));
    QVERIFY2(text.contains(QString::fromUtf8("title = \"Walzer \\\"für F\\\" \\\\ 1\"")),
             qPrintable(text));

    const QString log = run("lilypond", {"--silent", "-o", dir.filePath("sheet"), ly}, &status);
    QVERIFY2(status == 0, qPrintable(log + text));
    // LilyPond adds the ending to the name given with -o, and writes MIDI only for a score with a
    // \midi block, so this also shows that the export asks for one.
    QFile sheetMidi(dir.filePath("sheet.midi"));
    QVERIFY(sheetMidi.open(QIODevice::ReadOnly));
    const QByteArray played = sheetMidi.readAll();
    const Tune fromSheet = readMidiFile({reinterpret_cast<const std::uint8_t*>(played.constData()),
                                         static_cast<std::size_t>(played.size())},
                                        "")
                               .tune;
    // Read by the same reader as LilyPond's MIDI, so both sides turn ticks into milliseconds
    // alike.
    const Tune fromFile = readMidiFile(bytes, "").tune;
    // Onsets to the millisecond, rounded: within a millisecond or two of the file's.
    QCOMPARE(notesText(fromSheet), notesText(fromFile));
    // Checked by itself because a failed QVERIFY leaves the test, before the empty key would be
    // read below.
    QVERIFY(fromSheet.key.has_value());
    QCOMPARE(fromSheet.key->fifths, fifths);
  }

  void refusalsSayWhyInOneLine_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("a melody that cannot be written") << "unwritable";
    QTest::newRow("a file that is not a melody") << "not a melody";
  }
  void refusalsSayWhyInOneLine() {
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString midi = dir.filePath("piece.mid");
    QFile file(midi);
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (what == "not a melody") {
      file.write("this is no melody\n");
    } else {
      // A sound melody of a single quarter, so that only the output path can be the reason for the
      // refusal.
      const std::vector<std::uint8_t> bytes =
          midiFile(0, Division, {MidiTrack().on(0, 0, 60).off(480, 0, 60).end()});
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    file.close();
    // The temporary folder is new and empty, so no/such/folder does not exist in it.
    const QString out =
        what == "unwritable" ? dir.filePath("no/such/folder/out.ly") : dir.filePath("out.ly");
    int status = -1;
    const QString said = run(SONVIREL_EXECUTABLE, {"--export-ly", midi, out}, &status);
    QCOMPARE(status, 2);
    QCOMPARE(said.count('\n'), 1);
    QVERIFY2(said.startsWith("sonvirel: "), qPrintable(said));
    // For the file that is no melody the folder is writable, so this shows that a refusal leaves
    // no empty or half-written score.
    QVERIFY(!QFile::exists(out));
  }
};

// Gives the test a QCoreApplication without needing a display.
QTEST_GUILESS_MAIN(LilyPondRoundTripTest)
#include "test_lilypond_round_trip.moc"
