// The piece on the staff during play-along, as a pupil sees it at scale 1 and 2: the
// real program started with --practice on a file the test writes, seen in screenshots.
// The notes replace the chromatic picture, the next note's head is amber where it lies
// on the staff and moves on once played, a wrong key shows a grey head for a moment, and
// "Stop" brings the chromatic picture back pixel for pixel.
#include "midi_file_writer.h"
#include "running_program.h"
#include "screen_checks.h"
#include "support/test_files.h"
#include "window/score_view.h"
#include "window_layout.h"
#include "x_display.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <cmath>
#include <optional>

using namespace sonvirel;
using namespace sonvirel::desktop;

namespace {

constexpr Rgb Amber{qRed(ScoreView::NextColour), qGreen(ScoreView::NextColour),
                    qBlue(ScoreView::NextColour)};
constexpr Rgb Grey{qRed(ScoreView::WrongColour), qGreen(ScoreView::WrongColour),
                   qBlue(ScoreView::WrongColour)};

// E-flat major, a quarter (500 ms) each: E-flat, F, G, A-flat in the right hand over
// an E-flat in the left.
std::vector<std::uint8_t> pieceFile() {
  using test::MidiTrack;
  MidiTrack right;
  for (int note : {63, 65, 67, 68})
    right.on(0, 0, note).off(500, 0, note);
  MidiTrack left;
  left.on(0, 1, 51).off(2000, 1, 51);
  return test::midiFile(1, 500,
                        {MidiTrack().tempo(0, 500000).raw(0, {0xFF, 0x59, 0x02, 0xFD, 0x00}).end(),
                         right.end(), left.end()});
}

// Where the treble staff's heads lie: its lines at rows 51 to 103, 13 apart.
constexpr double TrebleBottomLine = 103; // E4
double headRow(int stepsAboveE4) { return TrebleBottomLine - stepsAboveE4 * 6.5; }

QImage imageOf(const Pixels& p) {
  QImage image(p.width, p.height, QImage::Format_RGB32);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      image.setPixel(x, y, qRgb(p.at(x, y).r, p.at(x, y).g, p.at(x, y).b));
  return image;
}

struct Found {
  int count = 0;
  double row = 0; // the mean row, in logical pixels
};

Found find(const Pixels& pixels, Rgb colour, double scale) {
  Found f;
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x)
      if (pixels.at(x, y) == colour) {
        ++f.count;
        f.row += y;
      }
  if (f.count)
    f.row /= f.count * scale;
  return f;
}

} // namespace

class ScoreTest : public QObject {
  Q_OBJECT

  std::unique_ptr<XDisplay> x_;
  test::TestFiles files_;

private slots:
  void initTestCase() {
    x_ = XDisplay::open();
    QVERIFY2(x_, "needs an X display with XTest (run under testing/with_servers.sh)");
  }

  void thePieceOnTheStaff_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 2") << 2.0;
  }
  void thePieceOnTheStaff() {
    QFETCH(double, scale);
    const auto device = [scale](double logical) { return int(std::round(logical * scale)); };
    const QString path = files_.write("es-dur.mid", pieceFile());
    RunningProgram program(*x_, RunningProgram::Build::AsUsed, {"--practice", path}, scale);
    QVERIFY2(program.shown(), "the window \"Gammaro\" did not come up");
    const auto staff = [&] { return program.grab(0, 0, device(932), device(280)); };
    const auto awaitHead = [&](Rgb colour, double row) {
      Found f;
      for (int i = 0; i < 60; ++i) {
        f = find(staff(), colour, scale);
        if (f.count >= 20 * scale * scale && std::abs(f.row - row) < 3)
          return f;
        QTest::qWait(50);
      }
      return f;
    };

    // The first note, E-flat 4 on the bottom line: amber.
    const Found first = awaitHead(Amber, headRow(0));
    const QImage shot = imageOf(staff());
    shot.save(QDir::temp().filePath(QString("sonvirel-score-%1x.png").arg(scale)));
    QVERIFY2(first.count >= 20 * scale * scale && std::abs(first.row - headRow(0)) < 3,
             qPrintable(QString("no amber head on E-flat 4: %1 pixels about row %2")
                            .arg(first.count)
                            .arg(first.row)));
    // The chromatic picture is gone: of its note names between the staves nothing is
    // left but the bar lines crossing their row.
    const QString file = scale == 1 ? QString("staff.png") : QString("staff@%1x.png").arg(scale);
    const QImage drawn = QImage(":/pictures/" + file).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!drawn.isNull());
    const QRect names(device(80), device(137), device(820), device(9));
    Pixels namesDrawn{names.width(), names.height(), {}};
    for (int y = names.top(); y <= names.bottom(); ++y)
      for (int x = names.left(); x <= names.right(); ++x) {
        const QRgb c = drawn.pixel(x, y);
        namesDrawn.rgb.push_back(
            {std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))});
      }
    const int namesInk = countInk(namesDrawn);
    const int shownInk =
        countInk(program.grab(names.x(), names.y(), names.width(), names.height()));
    QVERIFY2(
        shownInk * 10 < namesInk,
        qPrintable(QString("%1 ink pixels where the names have %2").arg(shownInk).arg(namesInk)));

    // A wrong key: grey, for a moment, where it lies (E2, below the bass staff). Grey
    // pixels are counted against those of the smoothed edges before it.
    const int greyBefore = find(staff(), Grey, scale).count;
    const layout::Rect wrong = layout::keyRect(40);
    program.click(device(wrong.centreX()), device(wrong.centreY()));
    bool greyShown = false;
    for (int i = 0; i < 20 && !greyShown; ++i) {
      const Found grey = find(staff(), Grey, scale);
      greyShown = grey.count >= greyBefore + 40 * scale * scale;
      if (!greyShown)
        QTest::qWait(25);
    }
    QVERIFY2(greyShown, "the wrong key showed no grey head");
    QTest::qWait(ScoreView::WrongShownMs + 900);
    QVERIFY(find(staff(), Grey, scale).count <= greyBefore + 5 * scale * scale);

    // The right one: the amber moves on to F 4, a step higher.
    const layout::Rect right = layout::keyRect(63);
    program.click(device(right.centreX()), device(right.centreY()));
    const Found second = awaitHead(Amber, headRow(1));
    QVERIFY2(std::abs(second.row - headRow(1)) < 3,
             qPrintable(QString("the amber did not move to F 4: about row %1").arg(second.row)));

    // "Stop": the chromatic picture again, as drawn at this scale.
    program.click(device(layout::PlayStopButton.centreX()),
                  device(layout::PlayStopButton.centreY()));
    int differing = 0;
    for (int i = 0; i < 40; ++i) {
      const Pixels shown = staff();
      differing = 0;
      for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
          const QRgb c = drawn.pixel(x, y);
          differing += shown.at(x, y) !=
                       Rgb{std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))};
        }
      if (differing == 0)
        break;
      QTest::qWait(50);
    }
    QCOMPARE(differing, 0);
    program.key("Escape");
  }
};

QTEST_GUILESS_MAIN(ScoreTest)
#include "test_score.moc"
