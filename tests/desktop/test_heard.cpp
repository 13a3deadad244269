// What a user hears: the real program's sound recorded from the null sink of the tests'
// own audio server, while the program is driven through the X server.
#include "audio_server.h"
#include "desktop_fixture.h"
#include "running_program.h"
#include "sink_recorder.h"
#include "sound_checks.h"
#include "window_layout.h"
#include "x_display.h"

#include <QProcess>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace sonvirel;
using namespace sonvirel::desktop;
using std::chrono::milliseconds;

namespace {

constexpr double Rate = SinkRecorder::Rate;

double equalTempered(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Heard {
  test::Stereo sound;               // as recorded, gaps and all
  std::optional<std::size_t> start; // the first frame of the note
  std::size_t gaps = 0;
  // The steady part of the note, on one channel: after the attack, before the end.
  std::vector<float> steady(bool right = false, double length = 0.4) const {
    return slice(right ? sound.right : sound.left, *start + frames(0.1), frames(length));
  }
};

} // namespace

class HeardTest : public QObject, DesktopFixture {
  Q_OBJECT

  // Records, in quiet, from just before the action for the given time.
  Heard listen(const std::function<void()>& action, double seconds) {
    awaitQuiet();
    const std::size_t mark = recorder_->position();
    action();
    const test::Stereo recorded = recorder_->take(mark, seconds);
    return {recorded, onset(recorded), gaps(recorded).size()};
  }
  Heard hearKey(int note, double seconds = 1.0) {
    int x = 0, y = 0;
    layout::keyPoint(note, x, y);
    return listen([&] { program().click(x, y); }, seconds);
  }

private slots:
  void initTestCase() {
    const QString missing = startWithServers();
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
  }
  void cleanupTestCase() { closeAll(); }

  // "Ton ausgeben" sounds the equal-tempered note nearest the chosen frequency for a
  // second. The frequency is stepped with the arrow keys in its field, as a user can.
  void toneButtonSoundsTheNearestNote() {
    struct Row {
      int hz, note;
    };
    const Row rows[] = {{440, 69}, {466, 70}, {262, 60}, {131, 48}, {65, 36}, {1000, 83}};
    int shown = 440;
    std::vector<double> latencies;
    std::size_t gapCount = 0;
    for (const Row& row : rows) {
      click(layout::FrequencyEdit);
      for (; shown < row.hz; ++shown)
        program().key("Up");
      for (; shown > row.hz; --shown)
        program().key("Down");
      const Heard heard = listen([&] { click(layout::ToneButton); }, 1.4);
      const QByteArray what = QByteArray::number(row.hz) + " Hz";
      QVERIFY2(heard.start, "\"Ton ausgeben\" at " + what + " sounded nothing");
      const double expected = equalTempered(row.note);
      const double measured = medianPitch(heard.steady(false, 0.6), Rate);
      QVERIFY2(std::fabs(measured / expected - 1) < 0.01,
               qPrintable(QString("\"Ton ausgeben\" at %1 Hz sounded %2 Hz, not note %3 (%4 Hz); "
                                  "it began %5 s after the click, at level %6")
                              .arg(row.hz)
                              .arg(measured, 0, 'f', 1)
                              .arg(row.note)
                              .arg(expected, 0, 'f', 1)
                              .arg(seconds(*heard.start), 0, 'f', 2)
                              .arg(rms(heard.steady()), 0, 'f', 4)));
      // The note lasts a second, then silence.
      const std::vector<float> after = slice(heard.sound.left, *heard.start + frames(1.25), 2400);
      QVERIFY2(rms(after) < rms(heard.steady()) / 10, "the tone went on past its second");
      latencies.push_back(seconds(*heard.start) * 1000);
      gapCount += heard.gaps;
    }
    std::sort(latencies.begin(), latencies.end());
    qInfo("click on \"Ton ausgeben\" to sound at the sink's monitor (recording buffers "
          "included): median %.1f ms, highest %.1f ms; %zu gaps in %zu tones of a second",
          latencies[latencies.size() / 2], latencies.back(), gapCount, std::size(rows));
  }

  // Each of the 15 instruments sounds clearly unlike the piano on the same key: the
  // energy spreads differently over the spectrum, or the sound swells and fades otherwise.
  void everyInstrumentSoundsUnlikeThePiano() {
    // The piano again last: how far the measures stray for one and the same sound.
    const char* const names[16] = {"Klavier",    "Orgel",       "Glocken",   "Viola",
                                   "Klarinette", "Synthesizer", "Trompete",  "Panflöte",
                                   "Schlagzeug", "Gitarre",     "Akkordeon", "Glockenspiel",
                                   "Saxophon",   "Flöte",       "Clavinet",  "Klavier"};
    std::vector<double> pianoShares, pianoLevels;
    for (int index = 0; index < 16; ++index) {
      const layout::Rect option = layout::instrumentOption(index % 15);
      program().click(option.x + 8, option.centreY());
      const Heard heard = hearKey(60, 0.95);
      QVERIFY2(heard.start, qPrintable(QString("\"%1\" sounded nothing").arg(names[index])));
      const std::vector<float> note = slice(heard.sound.left, *heard.start, frames(0.75));
      const std::vector<double> shares =
          test::bandShares(slice(note, frames(0.05), frames(0.5)), Rate);
      std::vector<double> levels = test::blockLevels(note, frames(0.05));
      const double top = *std::max_element(levels.begin(), levels.end());
      for (double& level : levels)
        level /= top;
      if (index == 0) {
        pianoShares = shares;
        pianoLevels = levels;
        continue;
      }
      double envelope = 0;
      for (std::size_t i = 0; i < std::min(levels.size(), pianoLevels.size()); ++i)
        envelope += std::fabs(levels[i] - pianoLevels[i]) / double(levels.size());
      const double spectral = test::spectralDistance(shares, pianoShares);
      qInfo("%-13s spectral distance %.2f, envelope distance %.2f from the piano", names[index],
            spectral, envelope);
      if (index == 15) {
        QVERIFY2(spectral < 0.2 && envelope < 0.1, "the piano sounds unlike itself");
        break;
      }
      QVERIFY2(spectral > 0.2 || envelope > 0.15,
               qPrintable(QString("\"%1\" sounds like the piano (spectral distance %2, envelope "
                                  "distance %3)")
                              .arg(names[index])
                              .arg(spectral, 0, 'f', 2)
                              .arg(envelope, 0, 'f', 2)));
    }
  }

  // Balance to either end silences the other channel; "II" brings both back; "M" mutes
  // both and a second "M" brings the sound back.
  void balanceAndMuteActOnTheRightChannel() {
    const auto levels = [&](const char* what) {
      const Heard heard = hearKey(69, 0.95);
      if (!heard.start)
        return std::make_pair(0.0, 0.0);
      const double left = rms(heard.steady(false)), right = rms(heard.steady(true));
      qInfo("%-22s left %.4f right %.4f", what, left, right);
      return std::make_pair(left, right);
    };
    const auto centred = levels("balance centred");
    QVERIFY2(centred.first > 0.005 && centred.second > 0.005, "a key sounds on neither channel");

    click(layout::BalanceBar); // the thumb stands in the middle: takes the focus, moves nothing
    program().key("Home");
    const auto left = levels("balance full left");
    QVERIFY2(left.first > centred.first / 2, "full left balance lost the left channel");
    QVERIFY2(left.second < left.first / 100, "full left balance still sounds on the right");

    program().key("End");
    const auto right = levels("balance full right");
    QVERIFY2(right.second > centred.second / 2, "full right balance lost the right channel");
    QVERIFY2(right.first < right.second / 100, "full right balance still sounds on the left");

    click(layout::CentreButton);
    const auto back = levels("after \"II\"");
    QVERIFY2(back.first > centred.first / 2 && back.second > centred.second / 2,
             "\"II\" did not bring both channels back");

    click(layout::MuteButton);
    const Heard muted = hearKey(69, 0.95);
    // The recording lags a little behind: the last note's end may still be in its start.
    const test::Stereo mutedNote{slice(muted.sound.left, frames(0.15), frames(0.8)),
                                 slice(muted.sound.right, frames(0.15), frames(0.8))};
    QVERIFY2(loudest(mutedNote) < Silence, "a key still sounds after \"M\"");
    click(layout::MuteButton);
    const auto unmuted = levels("after \"M\" twice");
    QVERIFY2(unmuted.first > centred.first / 2 && unmuted.second > centred.second / 2,
             "the second \"M\" did not bring the sound back");
  }

  // Nothing sounds once "Stop" has ended a melody (after the notes' own release).
  void nothingSoundsAfterStop() {
    const Heard playing = listen([&] { click(layout::PlayStopButton); }, 1.5);
    QVERIFY2(playing.start, "\"Melodie spielen\" sounded nothing");
    const std::size_t stopped = recorder_->position();
    click(layout::PlayStopButton);
    const test::Stereo after = recorder_->take(stopped, 2.5);
    const std::vector<double> tail = test::blockLevels(after.left, frames(0.1));
    std::size_t quietFrom = tail.size();
    while (quietFrom > 0 && tail[quietFrom - 1] < Silence / 4)
      --quietFrom;
    qInfo("after Stop the sound fell silent within %.1f s", double(quietFrom) * 0.1);
    const test::Stereo late{slice(after.left, frames(1.5), frames(1.0)),
                            slice(after.right, frames(1.5), frames(1.0))};
    QVERIFY2(loudest(late) < Silence, "something still sounds 1.5 s after Stop");
  }

  // After a second of silence the output pauses; the next key wakes it, sounds in tune,
  // and the pause never passes for a lost output. A waking that had to wait for the
  // lost-output watcher would come more than a second late.
  void aKeyAfterALongSilenceSoundsAtOnce() {
    QVERIFY2(hearKey(69).start, "a key sounds nothing before the silence");
    const qsizetype saidBefore = program().errorOutput().size();
    QTest::qWait(3000);
    const Heard heard = hearKey(69);
    QVERIFY2(heard.start, "a key pressed after a long silence sounds nothing");
    QVERIFY2(*heard.start < frames(0.25),
             qPrintable(QString("the key after a long silence sounded %1 s late")
                            .arg(seconds(*heard.start), 0, 'f', 2)));
    qInfo("the key after a long silence began %.1f ms after the click, with %zu gaps",
          seconds(*heard.start) * 1000, heard.gaps);
    const double measured = medianPitch(heard.steady(), Rate);
    QVERIFY2(std::fabs(measured / equalTempered(69) - 1) < 0.01,
             qPrintable(QString("%1 Hz instead of 440 Hz").arg(measured, 0, 'f', 1)));
    const QString said = program().errorOutput().mid(saidBefore);
    QVERIFY2(!said.contains("lost its audio output"),
             qPrintable("a silence passed for a lost output: " + said));
  }

  // A volume mixer finds the program's stream by its name and icon, as music, on
  // either server.
  void aMixerShowsTheStreamAsSonvirel() {
    QVERIFY2(hearKey(69).start, "a key sounds nothing");
    QProcess pactl;
    pactl.start("pactl", {"list", "sink-inputs"});
    QVERIFY2(pactl.waitForFinished(10000), "pactl did not answer");
    const QString listing = QString::fromUtf8(pactl.readAllStandardOutput());
    const QStringList ours =
        listing.split("Sink Input #").filter(R"(application.name = "Sonvirel")");
    QVERIFY2(ours.size() == 1, qPrintable("no single stream named Sonvirel among: " + listing));
    QVERIFY2(ours.first().contains(R"(application.icon_name = "sonvirel")"),
             qPrintable("the stream has no icon: " + ours.first()));
    QVERIFY2(ours.first().contains(R"(media.role = "music")", Qt::CaseInsensitive),
             qPrintable("the stream is not music: " + ours.first()));
  }

  // When the audio server restarts under the running program, sound comes back, and
  // the program says on standard error that it was lost and that it is back.
  void soundReturnsAfterTheAudioServerRestarts() {
    QVERIFY2(hearKey(69).start, "a key sounds nothing before the restart");
    QVERIFY2(stopAudioServer(), "could not stop the tests' audio server");
    QTest::qWait(1500); // the program notices meanwhile
    QVERIFY2(startAudioServer(), "could not start the tests' audio server again");
    recorder_->reconnect();
    bool back = false;
    for (int attempt = 0; attempt < 8 && !back; ++attempt)
      back = hearKey(69, 1.0).start.has_value();
    QVERIFY2(back, "after the audio server restarted, keys stay silent");
    const QString said = program().errorOutput();
    QVERIFY2(said.contains("lost its audio output"),
             qPrintable("the program did not say the sound was lost; it said: " + said));
    QVERIFY2(said.contains("plays sound again"),
             qPrintable("the program did not say the sound is back; it said: " + said));
  }
};

QTEST_GUILESS_MAIN(HeardTest)
#include "test_heard.moc"
