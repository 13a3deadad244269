// The lesson as a user meets it in the real program: the history window ("Übungsverlauf",
// Ctrl+H) of a record the test writes, its chart seen drawn in screenshots at scales 1
// and 2; and a play-along with a mistake, played on the computer keyboard, whose offered
// passage ("Takt 2 üben?") starts a play-along of that bar with one click.
#include "desktop_fixture.h"
#include "lesson/lesson_record.h"
#include "lesson/piece_hash.h"
#include "midi_file_writer.h"
#include "player/melody_resource.h"
#include "player/script_tune.h"
#include "running_program.h"
#include "screen_checks.h"
#include "script/script_text.h"
#include "support/test_files.h"
#include "window/toolkit/key_shape.h"
#include "window_layout.h"
#include "x_display.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <memory>

using namespace sonvirel;
using namespace sonvirel::desktop;

namespace {

constexpr Rgb ShareBlue{0, 90, 160};
constexpr Rgb Amber{qRed(KeyShape::NextColour), qGreen(KeyShape::NextColour),
                    qBlue(KeyShape::NextColour)};
const QString HistoryTitle = QStringLiteral("Übungsverlauf – Für Elise");

std::string fuerEliseHash() {
  const QByteArray script = melodyResource({}, "melo3");
  return pieceHash(
      scriptTune(splitScriptLines(std::string_view(script.constData(), script.size())), 720));
}

LessonPass pass(std::string when, std::string pupil, int tempo, int right,
                std::vector<BarMistakes> mistakes) {
  return {std::move(when), "Für Elise", fuerEliseHash(), std::move(pupil),
          "Rechte Hand",   "Warten",    tempo,           std::nullopt,
          right,           40,          95000,           std::move(mistakes)};
}

// Two quarters of 500 ms in 4/4 (the file gives no meter): C D E F | G A H C, the keys Q
// to I of the computer keyboard's row from C4.
const std::vector<int> Melody{60, 62, 64, 65, 67, 69, 71, 72};
const char* const Keys[] = {"q", "w", "e", "r", "t", "y", "u", "i"};

std::vector<std::uint8_t> melodyFile() {
  using test::MidiTrack;
  MidiTrack melody;
  for (int note : Melody)
    melody.on(0, 0, note).off(500, 0, note);
  return test::midiFile(1, 500, {MidiTrack().tempo(0, 500000).end(), melody.end()});
}

QImage imageOf(const Pixels& p) {
  QImage image(p.width, p.height, QImage::Format_RGB32);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      image.setPixel(x, y, qRgb(p.at(x, y).r, p.at(x, y).g, p.at(x, y).b));
  return image;
}

void saveShot(const QString& name, const QImage& image) {
  const QString path = QDir::temp().filePath(name);
  image.save(path);
  qInfo("screenshot: %s", qPrintable(path));
}

} // namespace

class LessonTest : public QObject, DesktopFixture {
  Q_OBJECT

  test::TestFiles files_;

  int amberIn(int note) {
    const layout::Rect r = layout::keyRect(note);
    return countColour(program().grab(r.x, r.y, r.width, r.height), Amber);
  }
  bool awaitAmber(int note) {
    for (int i = 0; i < 60; ++i) {
      if (amberIn(note) > 100)
        return true;
      QTest::qWait(50);
    }
    return false;
  }

private slots:
  void initTestCase() {
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    QVERIFY2(!dataHome.isEmpty(), "needs the XDG homes of testing/with_servers.sh");
    const LessonRecord record(lessonRecordFolder());
    for (const LessonPass& p : {pass("2027-01-04 16:00:00", "Anna", 60, 22, {{3, 2}, {7, 1}}),
                                pass("2027-01-05 16:00:00", "Anna", 70, 28, {{7, 2}}),
                                pass("2027-01-07 16:00:00", "Ben", 80, 31, {{7, 1}, {8, 1}}),
                                pass("2027-01-11 16:00:00", "Anna", 100, 37, {{7, 1}})})
      QCOMPARE(QString::fromStdString(record.append(p)), QString());
    x_ = XDisplay::open();
    QVERIFY2(x_, "needs an X display with XTest (run under testing/with_servers.sh)");
    recorder_ = std::make_unique<SinkRecorder>();
  }
  void cleanupTestCase() { closeAll(); }

  void historyWindowDrawsItsChart_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 2") << 2.0;
  }
  void historyWindowDrawsItsChart() {
    QFETCH(double, scale);
    program_.reset();
    program_ =
        std::make_unique<RunningProgram>(*x_, RunningProgram::Build::AsUsed, QStringList{}, scale);
    QVERIFY2(program().shown(), qPrintable(program().errorOutput()));
    program().holdKey("Control_L");
    program().key("h");
    program().letGoOfKey("Control_L");
    const WindowId history = x_->awaitMapped(HistoryTitle.toStdString(), std::chrono::seconds(5));
    QVERIFY2(history != 0, "the history window did not come up");
    QTest::qWait(300);
    int width = 0, height = 0;
    x_->size(history, width, height);
    const Pixels shown = x_->grab(history, 0, 0, width, height);
    saveShot(QString("sonvirel-history-%1x.png").arg(scale), imageOf(shown));
    // The share's line and dots, drawn at the screen's resolution: many more of its pixels
    // at scale 2 than at 1.
    const int blue = countColour(shown, ShareBlue);
    qInfo("scale %.0f: %d pixels of the share's blue in %d x %d", scale, blue, width, height);
    QVERIFY2(blue > 400 * scale * scale, qPrintable(QString("only %1 blue pixels").arg(blue)));
    QVERIFY(width >= 600 * scale);
  }

  void theOfferedPassageStartsWithItsClick() {
    program_.reset();
    const QString path = files_.write("acht.mid", melodyFile());
    program_ = std::make_unique<RunningProgram>(*x_, RunningProgram::Build::AsUsed,
                                                QStringList{"--practice", path});
    QVERIFY2(program().shown(), qPrintable(program().errorOutput()));
    // A wrong key (Z, C3) before the G of bar 2, the rest right.
    for (std::size_t i = 0; i < Melody.size(); ++i) {
      QVERIFY2(awaitAmber(Melody[i]), qPrintable(QString("%1 did not light").arg(Melody[i])));
      if (i == 4)
        program().key("z");
      program().key(Keys[i]);
    }
    // The offer stands at the top left of the keyboard, above the keys.
    const layout::Rect offer{layout::Keyboard.x + 3, layout::Keyboard.y + 1, 80, 19};
    bool offered = false;
    for (int i = 0; i < 60 && !offered; ++i) {
      offered = countInk(program().grab(offer.x, offer.y, offer.width, offer.height)) > 40;
      if (!offered)
        QTest::qWait(100);
    }
    saveShot("sonvirel-lesson-offer.png", imageOf(program().grab(0, 0, 932, 588)));
    QVERIFY2(offered, "no passage was offered");
    program().click(offer.x + 30, offer.y + 9);
    // The loop of bar 2 starts with its first note, G4.
    const bool started = awaitAmber(67);
    saveShot("sonvirel-lesson-loop.png", imageOf(program().grab(0, 0, 932, 588)));
    QVERIFY2(started, "the offered passage did not start at its first note");
    QCOMPARE(amberIn(60), 0);
  }
};

QTEST_MAIN(LessonTest)
#include "test_lesson.moc"
