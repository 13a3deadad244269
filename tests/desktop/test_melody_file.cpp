// A melody file named on the command line with --play: the real program opens it and
// plays it at once, heard on the sink at the file's pitches and times.
#include "desktop_fixture.h"
#include "midi_file_writer.h"
#include "sound_checks.h"
#include "support/test_files.h"

#include <QTest>

#include <cmath>

using namespace sonvirel;
using namespace sonvirel::desktop;

class MelodyFileTest : public QObject, DesktopFixture {
  Q_OBJECT

  test::TestFiles files_;

private slots:
  // A4 for 800 ms, then C5 for 800 ms (500 ticks a quarter at 120 beats a minute: a tick
  // is a millisecond), on channel 3 of a type 1 file with a tempo track.
  void playedAtStartAtItsPitchesAndTimes() {
    using test::MidiTrack;
    const std::vector<std::uint8_t> bytes = test::midiFile(
        1, 500,
        {MidiTrack().name(0, "Zwei Töne").tempo(0, 500000).end(),
         MidiTrack().on(0, 2, 69).off(800, 2, 69).on(0, 2, 72).off(800, 2, 72).end()});
    const QString path = files_.write("zwei.mid", bytes);

    const QString missing = startWithServers({"--play", path});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    const test::Stereo heard = recorder_->take(0, 8.0);
    closeAll();

    const auto start = onset(heard);
    QVERIFY2(start, "the melody was not heard");
    const auto at = [&](double seconds) {
      return *start + static_cast<std::size_t>(seconds * SinkRecorder::Rate);
    };
    const auto length = static_cast<std::size_t>(0.5 * SinkRecorder::Rate);
    const double first = medianPitch(slice(heard.left, at(0.15), length), SinkRecorder::Rate);
    const double second = medianPitch(slice(heard.left, at(0.95), length), SinkRecorder::Rate);
    qInfo("heard %.1f Hz, then %.1f Hz", first, second);
    QVERIFY2(std::fabs(first / 440.0 - 1) < 0.01, qPrintable(QString::number(first)));
    QVERIFY2(std::fabs(second / 523.25 - 1) < 0.01, qPrintable(QString::number(second)));
    // Both notes over after their 1.6 s, apart from the piano's tail.
    QVERIFY(rms(slice(heard.left, at(2.4), length)) <
            rms(slice(heard.left, at(0.15), length)) / 10);
  }
};

QTEST_GUILESS_MAIN(MelodyFileTest)
#include "test_melody_file.moc"
