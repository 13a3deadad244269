// The real program in play-along, started with --practice on a MIDI file the test writes
// and played from a MIDI keyboard of the test's own (a JACK port chosen with --input):
// the keys the pupil is to play seen amber in screenshots, a wrong key that does not
// advance, the melody played through key by key while the lower track follows, and the
// result line at the end read against the line the window's own code draws.
#include "desktop_fixture.h"
#include "jack_midi_keys.h"
#include "lesson/mistake_bars.h"
#include "midi_file_writer.h"
#include "player/practice_result.h"
#include "running_program.h"
#include "screen_checks.h"
#include "support/test_files.h"
#include "window/fonts.h"
#include "window/keyboard_panel.h"
#include "window/panel_colour.h"
#include "window/toolkit/key_shape.h"
#include "window_layout.h"
#include "x_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <memory>
#include <optional>

using namespace sonvirel;
using namespace sonvirel::desktop;

namespace {

std::string keysName() {
  return "Test-Pupil-" + std::to_string(QCoreApplication::applicationPid());
}

constexpr Rgb Amber{qRed(KeyShape::NextColour), qGreen(KeyShape::NextColour),
                    qBlue(KeyShape::NextColour)};

// The pupil's melody, a quarter (500 ms) each; the lower track strikes under some of its
// notes and once between two of them, and is the program's to play.
const std::vector<int> Melody{72, 74, 76, 77, 79, 76, 74, 72};
constexpr int WrongKey = 40;

std::vector<std::uint8_t> melodyFile() {
  using test::MidiTrack;
  MidiTrack melody;
  for (int note : Melody)
    melody.on(0, 0, note).off(500, 0, note);
  // Under the first, third, fifth and seventh notes, and at 3250 ms between the last two.
  MidiTrack lower;
  lower.on(0, 1, 48).off(1000, 1, 48).on(0, 1, 53).off(1000, 1, 53).on(0, 1, 55);
  lower.off(1000, 1, 55).on(0, 1, 48).off(250, 1, 48).on(0, 1, 43).off(750, 1, 43);
  // 500 ticks a quarter at 120 beats a minute: a tick is a millisecond.
  return test::midiFile(1, 500, {MidiTrack().tempo(0, 500000).end(), melody.end(), lower.end()});
}

QImage imageOf(const Pixels& p) {
  QImage image(p.width, p.height, QImage::Format_RGB32);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      image.setPixel(x, y, qRgb(p.at(x, y).r, p.at(x, y).g, p.at(x, y).b));
  return image;
}

// The readout line as the window draws it: a keyboard panel in the window's font and
// colours shows the text; where the line stands in the panel, and its pixels.
struct DrawnLine {
  QRect place;
  QImage image;
};
DrawnLine drawnReadoutLine(const PracticeResult& result) {
  QWidget window;
  window.setFont(windowFont());
  window.setPalette(windowPalette());
  auto* panel = new KeyboardPanel(&window);
  panel->showReadoutLine(QString::fromStdString(lessonResultText(result)));
  const QRect place = panel->frequencyReadout()->geometry();
  QImage image(place.size(), QImage::Format_RGB32);
  panel->render(&image, {}, QRegion(place));
  return {place, image};
}

} // namespace

class PlayAlongTest : public QObject, DesktopFixture {
  Q_OBJECT

  test::TestFiles files_;
  std::unique_ptr<JackMidiKeys> keys_;

  int amberIn(int note) {
    const layout::Rect r = layout::keyRect(note);
    return countColour(program().grab(r.x, r.y, r.width, r.height), Amber);
  }
  bool awaitAmber(int note, bool shown) {
    for (int i = 0; i < 40; ++i) {
      if ((amberIn(note) > 100) == shown)
        return true;
      QTest::qWait(50);
    }
    return false;
  }
  QImage shownAt(const QRect& place) {
    return imageOf(program().grab(layout::Keyboard.x + place.x(), layout::Keyboard.y + place.y(),
                                  place.width(), place.height()));
  }
  void saveShot(const QString& name, const QImage& image) {
    const QString path = QDir::temp().filePath(name);
    image.save(path);
    qInfo("screenshot: %s", qPrintable(path));
  }
  // The time of the result line on the screen: which of 0:00 to 0:59, drawn with these
  // counts, the screen shows pixel for pixel.
  std::optional<int> shownSeconds(const std::vector<DrawnLine>& lines) {
    QRect all;
    for (const DrawnLine& line : lines)
      all |= line.place;
    const QImage shown = shownAt(all);
    for (std::size_t seconds = 0; seconds < lines.size(); ++seconds)
      if (shown.copy(lines[seconds].place.translated(-all.topLeft())) == lines[seconds].image)
        return static_cast<int>(seconds);
    return std::nullopt;
  }

private slots:
  void initTestCase() {
    const std::string noJack = useTestsJackServer();
    QVERIFY2(noJack.empty(), noJack.c_str());
    keys_ = std::make_unique<JackMidiKeys>(keysName());
    QVERIFY2(keys_->open(), "the test's keyboard port did not open");
    const QString path = files_.write("acht.mid", melodyFile());
    const QString missing =
        startWithServers({"--practice", path, "--input", QString::fromStdString(keysName())});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
  }
  void cleanupTestCase() {
    closeAll();
    keys_.reset();
  }

  void aMelodyIsPlayedThroughKeyByKey() {
    // The first key shows amber and stays so: the program waits.
    QVERIFY2(awaitAmber(Melody[0], true), "the first key of the melody did not show amber");
    QTest::qWait(1500);
    QVERIFY2(amberIn(Melody[0]) > 100, "the first key lost its colour without being played");
    saveShot("sonvirel-play-along-waiting.png", imageOf(program().grab(0, 0, 932, 588)));

    // A wrong key does not advance, and costs the first note its first try.
    keys_->send({0x90, WrongKey, 100});
    keys_->send({0x80, WrongKey, 0});
    QTest::qWait(500);
    QVERIFY2(amberIn(Melody[0]) > 100, "a wrong key advanced");

    for (std::size_t i = 0; i < Melody.size(); ++i) {
      keys_->send({0x90, static_cast<std::uint8_t>(Melody[i]), 90});
      keys_->send({0x80, static_cast<std::uint8_t>(Melody[i]), 0});
      if (i + 1 < Melody.size()) {
        QVERIFY2(awaitAmber(Melody[i + 1], true),
                 qPrintable(QString("step %1: %2 did not light").arg(i + 1).arg(Melody[i + 1])));
        QTest::qWait(60);
      }
    }

    // The end: "7 von 8", whatever the time it took, and the wrong key's bar: the first of
    // 4/4 (the file gives no time signature), where the first four notes stand.
    const int notes = static_cast<int>(Melody.size());
    std::vector<PracticeResult::Judged> judged(Melody.size(), {2, 0, {}});
    for (std::size_t i = 0; i < 4; ++i)
      judged[i].bar = 1;
    judged[0].wrongKeys = 1;
    std::vector<DrawnLine> lines;
    for (int seconds = 0; seconds < 60; ++seconds)
      lines.push_back(drawnReadoutLine({notes - 1, notes, seconds * 1000, judged}));
    std::optional<int> seconds;
    for (int i = 0; i < 100 && !seconds; ++i) {
      seconds = shownSeconds(lines);
      if (!seconds)
        QTest::qWait(100);
    }
    saveShot("sonvirel-play-along-result.png", imageOf(program().grab(0, 0, 932, 588)));
    if (!seconds) {
      saveShot("sonvirel-play-along-expected-line.png", lines[0].image);
      saveShot("sonvirel-play-along-shown-line.png", shownAt(lines[0].place));
    }
    QVERIFY2(seconds, "the result line does not read 7 of 8 right at the first try");
    qInfo("the result line reads 7 von 8 in 0:%02d", *seconds);
    // The comparison tells the counts apart: the same line with all eight differs.
    const DrawnLine allRight = drawnReadoutLine({notes, notes, *seconds * 1000, {}});
    QVERIFY(shownAt(allRight.place) != allRight.image);
    for (int note = 36; note <= 96; ++note)
      QVERIFY2(amberIn(note) == 0, qPrintable(QString("key %1 is still amber").arg(note)));
  }
};

QTEST_MAIN(PlayAlongTest)
#include "test_play_along.moc"
