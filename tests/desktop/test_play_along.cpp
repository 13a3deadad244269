// The real program in play-along, played from a MIDI keyboard of the test's own (a JACK
// port chosen with --input): "Mitspielen" turned on in the right-click menu, the keys
// the pupil is to play seen amber in screenshots, the melody played through key by key
// while the left hand follows, and the result line drawn at the end.
#include "desktop_fixture.h"
#include "jack_midi_keys.h"
#include "notation/pupil_part.h"
#include "player/melody_resource.h"
#include "player/script_tune.h"
#include "running_program.h"
#include "screen_checks.h"
#include "script/script_text.h"
#include "window/toolkit/key_shape.h"
#include "window_layout.h"
#include "x_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <map>
#include <memory>
#include <set>

using namespace sonvirel;
using namespace sonvirel::desktop;
using std::chrono::milliseconds;

namespace {

std::string keysName() {
  return "Test-Pupil-" + std::to_string(QCoreApplication::applicationPid());
}

constexpr Rgb Amber{qRed(KeyShape::NextColour), qGreen(KeyShape::NextColour),
                    qBlue(KeyShape::NextColour)};

// The pupil's keys of "Unsere Heimat", chord by chord, as the program splits it.
std::vector<std::set<int>> pupilSteps() {
  const QByteArray script = melodyResource({}, "melo1");
  const Tune tune =
      scriptTune(splitScriptLines(std::string_view(script.constData(), script.size())), 720);
  const std::vector<bool> pupil = pupilNotes(tune);
  std::map<double, std::set<int>> byOnset;
  for (std::size_t i = 0; i < tune.notes.size(); ++i)
    if (pupil[i])
      byOnset[tune.notes[i].startMs].insert(tune.notes[i].note);
  std::vector<std::set<int>> steps;
  for (const auto& [onset, keys] : byOnset)
    steps.push_back(keys);
  return steps;
}

QImage imageOf(const Pixels& p) {
  QImage image(p.width, p.height, QImage::Format_RGB32);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      image.setPixel(x, y, qRgb(p.at(x, y).r, p.at(x, y).g, p.at(x, y).b));
  return image;
}

} // namespace

class PlayAlongTest : public QObject, DesktopFixture {
  Q_OBJECT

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
  void saveShot(const QString& name) {
    const QString path = QDir::temp().filePath(name);
    imageOf(program().grab(0, 0, 932, 588)).save(path);
    qInfo("screenshot: %s", qPrintable(path));
  }

private slots:
  void initTestCase() {
    const std::string noJack = useTestsJackServer();
    QVERIFY2(noJack.empty(), noJack.c_str());
    keys_ = std::make_unique<JackMidiKeys>(keysName());
    QVERIFY2(keys_->open(), "the test's keyboard port did not open");
    const QString missing = startWithServers({"--input", QString::fromStdString(keysName())});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
  }
  void cleanupTestCase() {
    closeAll();
    keys_.reset();
  }

  void aMelodyIsPlayedThroughKeyByKey() {
    const std::vector<std::set<int>> steps = pupilSteps();
    QVERIFY(steps.size() > 20);
    // "Unsere Heimat", the first entry, then "Mitspielen": the fourth of the menu's
    // visible items.
    program().click(layout::MelodyList.x + 30, layout::MelodyList.y + 8);
    program().click(375, 470, 3);
    QTest::qWait(400);
    for (const char* key : {"Down", "Down", "Down", "Down", "Return"})
      program().key(key);
    QTest::qWait(400);
    click(layout::PlayStopButton);

    // The first key shows amber and stays so: the program waits.
    const int first = *steps[0].begin();
    QVERIFY2(awaitAmber(first, true), "the first key of the melody did not show amber");
    QTest::qWait(1500);
    QVERIFY2(amberIn(first) > 100, "the first key lost its colour without being played");
    saveShot("sonvirel-play-along-waiting.png");

    // A wrong key does not advance.
    keys_->send({0x90, 40, 100});
    keys_->send({0x80, 40, 0});
    QTest::qWait(500);
    QVERIFY2(amberIn(first) > 100, "a wrong key advanced");

    for (std::size_t i = 0; i < steps.size(); ++i) {
      for (int note : steps[i])
        keys_->send({0x90, static_cast<std::uint8_t>(note), 90});
      for (int note : steps[i])
        keys_->send({0x80, static_cast<std::uint8_t>(note), 0});
      // The next keys light once these are taken; a key that stays is played again.
      if (i + 1 < steps.size()) {
        for (int note : steps[i + 1])
          if (!steps[i].count(note))
            QVERIFY2(awaitAmber(note, true),
                     qPrintable(QString("step %1: %2 did not light").arg(i + 1).arg(note)));
        QTest::qWait(60);
      }
    }

    // The end: the readout line, wider than any frequency, ends at the panel's edge.
    const layout::Rect line{layout::Keyboard.x + 530, layout::Keyboard.y + 2, 336, 18};
    std::vector<int> runs;
    for (int i = 0; i < 100; ++i) {
      runs = inkRuns(program().grab(line.x, line.y, line.width, line.height));
      if (runs.size() > 25)
        break;
      QTest::qWait(100);
    }
    saveShot("sonvirel-play-along-result.png");
    QVERIFY2(runs.size() > 25,
             qPrintable(QString("the result line shows %1 glyphs").arg(runs.size())));
    for (int note = 36; note <= 96; ++note)
      QVERIFY2(amberIn(note) == 0, qPrintable(QString("key %1 is still amber").arg(note)));
  }
};

QTEST_GUILESS_MAIN(PlayAlongTest)
#include "test_play_along.moc"
