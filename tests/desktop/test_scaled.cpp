// The window at the desktop's scale, whole and fractional: read back from the screen in
// screen pixels while the real program runs at QT_SCALE_FACTOR, or at the X server's
// Xft.dpi as desktops set it.
#include "notation/staff_geometry.h"
#include "running_program.h"
#include "screen_checks.h"
#include "window_layout.h"
#include "x_display.h"

#include <QImage>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <memory>

using namespace sonvirel;
using namespace sonvirel::desktop;
using std::chrono::milliseconds;

namespace {

// The staff's ten lines, rows of the window, and their grey.
constexpr std::array StaffLineRows = {51, 64, 77, 90, 103, 184, 197, 210, 223, 236};
constexpr Rgb StaffGrey{181, 181, 181};
// A column of the window that crosses only the lines there: between the clefs and the
// first heads.
constexpr int StaffColumn = 82;

struct Run {
  int from, to; // screen columns, to exclusive
  int width() const { return to - from; }
};

std::vector<Run> runsOf(const Pixels& row, bool black) {
  std::vector<Run> runs;
  for (int x = 0; x < row.width;) {
    int end = x;
    while (end < row.width && (row.at(end, 0) == Black) == black)
      ++end;
    if (end > x)
      runs.push_back({x, end});
    x = std::max(end, x + 1);
  }
  return runs;
}

QString listed(const std::vector<Run>& runs) {
  QStringList texts;
  for (const Run& r : runs)
    texts << QString("%1+%2").arg(r.from).arg(r.width());
  return texts.join(' ');
}

int spread(const std::vector<Run>& runs) {
  int least = INT_MAX, most = 0;
  for (const Run& r : runs) {
    least = std::min(least, r.width());
    most = std::max(most, r.width());
  }
  return most - least;
}

// How many of the ratio x ratio blocks of the pixels hold more than one colour: none where a
// picture drawn at 1x was only enlarged.
int mixedBlocks(const Pixels& pixels, int ratio) {
  int mixed = 0;
  for (int by = 0; by + ratio <= pixels.height; by += ratio)
    for (int bx = 0; bx + ratio <= pixels.width; bx += ratio) {
      bool same = true;
      for (int y = by; y < by + ratio; ++y)
        for (int x = bx; x < bx + ratio; ++x)
          same = same && pixels.at(x, y) == pixels.at(bx, by);
      mixed += !same;
    }
  return mixed;
}

// Pixels with more blue than red: beyond the resting head's few tinted edge pixels at 1x, a
// sounding head's.
int bluish(const Pixels& pixels) {
  int count = 0;
  for (const Rgb& p : pixels.rgb)
    count += p.b > p.r;
  return count;
}

// The X server's resources (RESOURCE_MANAGER on the root window) as a desktop's session
// sets them, through xprop, for as long as this lives; then none again, as the tests' server
// started, so that no later program takes the scale from them.
class XResources {
public:
  explicit XResources(const QByteArray& text) {
    if (xprop({"-root", "RESOURCE_MANAGER"}).contains("not found"))
      set_ = xprop({"-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                    QString::fromLatin1(text)})
                 .isEmpty();
  }
  ~XResources() {
    if (set_)
      xprop({"-root", "-remove", "RESOURCE_MANAGER"});
  }
  XResources(const XResources&) = delete;
  XResources& operator=(const XResources&) = delete;

  // False when xprop failed, or the server held resources already, which are not ours to
  // replace.
  bool set() const { return set_; }

private:
  static QByteArray xprop(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("xprop", arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
      return "failed";
    return process.readAll();
  }

  bool set_ = false;
};

} // namespace

class ScaledTest : public QObject {
  Q_OBJECT

  std::unique_ptr<XDisplay> x_;

private slots:
  void initTestCase() {
    x_ = XDisplay::open();
    QVERIFY2(x_, "needs an X display with XTest (run under testing/with_servers.sh)");
  }

private:
  // Everything the window shows at the scale, in screen pixels; ends the program with Esc.
  void checkWindowAt(double scale, RunningProgram& program) {
    QVERIFY2(program.shown(), "the window \"Gammaro\" did not come up with its keyboard");
    const auto device = [scale](int logical) { return int(std::round(logical * scale)); };

    // The layout's 932 x 588 logical pixels, rounded as Qt rounds them.
    int width = 0, height = 0;
    x_->size(program.window(), width, height);
    QVERIFY2(width == device(932) && height == device(588),
             qPrintable(QString("the window is %1 x %2 screen pixels, not %3 x %4")
                            .arg(width)
                            .arg(height)
                            .arg(device(932))
                            .arg(device(588))));

    // Below the black keys, across the keyboard: outline, white, outline, ... with 36
    // white keys whose outlines meet, each where its logical place rounds to.
    const layout::Rect& keyboard = layout::Keyboard;
    const int lowRow = device(keyboard.y + layout::KeyTop + layout::WhiteKeyHeight - 10);
    const int keysWidth = device(keyboard.x + 24 * 36 + 1) - device(keyboard.x);
    const Pixels row = program.grab(device(keyboard.x), lowRow, keysWidth, 1);
    const std::vector<Run> outlines = runsOf(row, true);
    const std::vector<Run> whites = runsOf(row, false);
    QVERIFY2(outlines.size() == 37 && whites.size() == 36,
             qPrintable("the row across the white keys holds outlines at " + listed(outlines) +
                        " and white at " + listed(whites) + ", not 37 outlines around 36 keys"));
    for (std::size_t k = 0; k < outlines.size(); ++k) {
      const int at = device(keyboard.x + 24 * int(k)) - device(keyboard.x);
      QVERIFY2(outlines[k].from == at,
               qPrintable(QString("outline %1 starts at %2 of the keyboard, not at %3")
                              .arg(k)
                              .arg(outlines[k].from)
                              .arg(at)));
    }
    QVERIFY2(spread(whites) <= 1 && spread(outlines) <= 1,
             qPrintable("the white keys (" + listed(whites) + ") or their outlines (" +
                        listed(outlines) + ") differ by more than a screen pixel"));

    // Across the black keys: 25 of them, as wide as each other to a pixel.
    const int blackRow = device(keyboard.y + layout::KeyTop + 40);
    std::vector<Run> blacks;
    for (const Run& r : runsOf(program.grab(device(keyboard.x), blackRow, keysWidth, 1), true))
      if (r.width() > device(3))
        blacks.push_back(r);
    QVERIFY2(blacks.size() == 25 && spread(blacks) <= 1,
             qPrintable("the black keys stand at " + listed(blacks)));

    // Each staff line, across: its own grey only, as thick as a logical pixel is, with
    // no smoothed shade beside it.
    const int column = device(StaffColumn);
    for (int line : StaffLineRows) {
      const Pixels profile = program.grab(column, device(line - 4), 1, device(9));
      int greys = 0, shades = 0;
      for (const Rgb& p : profile.rgb) {
        greys += p == StaffGrey;
        shades += p != StaffGrey && p != White;
      }
      QVERIFY2(shades == 0 && greys >= int(std::floor(scale)) && greys <= int(std::ceil(scale)),
               qPrintable(QString("the staff line at row %1 is %2 rows of its grey and %3 of "
                                  "other shades")
                              .arg(line)
                              .arg(greys)
                              .arg(shades)));
    }

    // At a whole scale the staff on screen is its picture drawn at that scale, pixel for
    // pixel, not another one enlarged or reduced.
    if (scale == std::floor(scale)) {
      const QString file = scale == 1 ? QString("staff.png") : QString("staff@%1x.png").arg(scale);
      const QImage drawn = QImage(":/pictures/" + file).convertToFormat(QImage::Format_RGB32);
      QVERIFY2(!drawn.isNull(), qPrintable("no " + file + " among the built-in pictures"));
      const Pixels shown = program.grab(0, 0, device(932), device(280));
      int differing = 0;
      QPoint first;
      for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
          const Rgb p = shown.at(x, y);
          const QRgb c = drawn.pixel(x, y);
          if (p != Rgb{std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))} &&
              differing++ == 0)
            first = QPoint(x, y);
        }
      QVERIFY2(differing == 0,
               qPrintable(QString("%1 screen pixels of the staff differ from %2, the first at "
                                  "(%3, %4)")
                              .arg(differing)
                              .arg(file)
                              .arg(first.x())
                              .arg(first.y())));
    }

    // The highest key, pressed: it sounds, and the readout shows "2093 Hz" whole, six
    // glyphs clear of the panel's right edge.
    int keyX = 0, keyY = 0;
    layout::keyPoint(96, keyX, keyY);
    program.click(device(keyX), device(keyY));
    QVERIFY2(program.awaitPixel(device(keyX), device(keyY), Blue, milliseconds(5000)),
             "the highest key did not turn blue when clicked");
    const layout::Rect readout{
        keyboard.x + layout::FrequencyReadout.x, keyboard.y + layout::FrequencyReadout.y,
        keyboard.width - layout::FrequencyReadout.x, layout::FrequencyReadout.height};
    Pixels text;
    for (int tries = 0; tries < 200; ++tries) {
      text = program.grab(device(readout.x), device(readout.y), device(readout.width),
                          device(readout.height));
      if (inkRuns(text).size() == 6)
        break;
      QTest::qWait(10);
    }
    QVERIFY2(inkRuns(text).size() == 6,
             qPrintable(QString("the readout shows %1 glyphs, not the six of \"2093 Hz\"")
                            .arg(inkRuns(text).size())));
    bool inkAtEdge = false;
    for (int y = 0; y < text.height; ++y)
      inkAtEdge = inkAtEdge || isInk(text.at(text.width - 1, y));
    QVERIFY2(!inkAtEdge, "the readout runs into the panel's right edge");

    // Let go of, the key repaints alone; its edges must land where they stood before.
    QVERIFY2(program.awaitPixel(device(keyX), device(keyY), White, milliseconds(5000)),
             "the highest key did not turn white again");
    const Pixels rowAfter = program.grab(device(keyboard.x), lowRow, keysWidth, 1);
    QVERIFY2(rowAfter == row,
             qPrintable("after the note the row across the white keys reads " +
                        listed(runsOf(rowAfter, true)) + ", not " + listed(outlines)));

    // Middle C, on both staves: its heads turn blue while it sounds, and afterwards the
    // staff is as it was, pixel for pixel.
    const StaffPositions staff = computeStaffPositions();
    const std::array<StaffPoint, 2> heads = {staff.bass[60 - BassLowest],
                                             staff.treble[60 - TrebleLowest]};
    const auto headBox = [&](StaffPoint at) {
      return program.grab(device(at.x), device(at.y), device(GlyphWidth), device(GlyphHeight));
    };
    const std::array<Pixels, 2> headsBefore = {headBox(heads[0]), headBox(heads[1])};
    layout::keyPoint(60, keyX, keyY);
    program.click(device(keyX), device(keyY));
    QVERIFY2(program.awaitPixel(device(keyX), device(keyY), Blue, milliseconds(5000)),
             "middle C did not turn blue when clicked");
    // At a whole scale the sounding head is the blue head drawn at that scale over the
    // staff, as smooth as the clefs: not the 1x head enlarged to blocks.
    const int ratio = int(scale);
    const QString blueFile =
        ratio == 1 ? QString("bnote2.png") : QString("bnote2@%1x.png").arg(ratio);
    const QImage blueHead = QImage(":/pictures/" + blueFile).convertToFormat(QImage::Format_RGB32);
    for (std::size_t i = 0; i < heads.size(); ++i) {
      const StaffPoint& at = heads[i];
      const Pixels sounding = headBox(at);
      QVERIFY2(countColour(sounding, Blue) >= int(100 * scale * scale),
               qPrintable(QString("the head at (%1, %2) did not turn blue").arg(at.x).arg(at.y)));
      if (scale != ratio)
        continue;
      QVERIFY2(ratio == 1 || mixedBlocks(sounding, ratio) >= 20,
               qPrintable(QString("the sounding head at (%1, %2) is %3 x %3 blocks")
                              .arg(at.x)
                              .arg(at.y)
                              .arg(ratio)));
      QVERIFY2(blueHead.size() == QSize(sounding.width, sounding.height),
               qPrintable("no " + blueFile + " of the head's size among the built-in pictures"));
      Pixels expected = headsBefore[i];
      for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
          if (const QRgb c = blueHead.pixel(x, y); c != qRgb(255, 255, 255))
            expected.rgb[std::size_t(y * expected.width + x)] =
                Rgb{std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))};
      QVERIFY2(sounding == expected,
               qPrintable(QString("the sounding head at (%1, %2) is not %3 over the staff")
                              .arg(at.x)
                              .arg(at.y)
                              .arg(blueFile)));
    }
    QVERIFY2(program.awaitPixel(device(keyX), device(keyY), White, milliseconds(5000)),
             "middle C did not turn white again");
    for (std::size_t i = 0; i < heads.size(); ++i) {
      QVERIFY2(bluish(headBox(heads[i])) == bluish(headsBefore[i]),
               qPrintable(QString("%1 pixels of blue are left around the head at (%2, %3)")
                              .arg(bluish(headBox(heads[i])) - bluish(headsBefore[i]))
                              .arg(heads[i].x)
                              .arg(heads[i].y)));
      QVERIFY2(headBox(heads[i]) == headsBefore[i],
               qPrintable(QString("the head at (%1, %2) is not as it was before the note")
                              .arg(heads[i].x)
                              .arg(heads[i].y)));
    }

    program.key("Escape");
    QCOMPARE(program.awaitExit(milliseconds(10000)), std::optional<int>(0));
  }

private slots:
  void windowAtScale_data() {
    QTest::addColumn<double>("scale");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("1.75") << 1.75;
    QTest::newRow("2") << 2.0;
    QTest::newRow("3") << 3.0;
  }
  void windowAtScale() {
    QFETCH(double, scale);
    RunningProgram program(*x_, RunningProgram::Build::AsUsed, {}, scale);
    checkWindowAt(scale, program);
  }

  // A desktop's scale setting sets Xft.dpi (96 for every 1); with no QT_SCALE_FACTOR the
  // window follows it.
  void windowAtXftDpi_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("scale");
    QTest::newRow("192") << 192 << 2.0;
    QTest::newRow("144") << 144 << 1.5;
    QTest::newRow("288") << 288 << 3.0;
  }
  void windowAtXftDpi() {
    QFETCH(int, dpi);
    QFETCH(double, scale);
    // As xrdb writes it: Qt reads "Xft.dpi:" followed by a tab.
    const XResources resources("Xft.dpi:\t" + QByteArray::number(dpi) + "\n");
    QVERIFY2(resources.set(), "Xft.dpi not set: xprop (x11-utils) failed, or the X server "
                              "holds resources already, which are not the test's to replace");
    RunningProgram program(*x_, RunningProgram::Build::AsUsed, {}, scale,
                           RunningProgram::ScaleFrom::XResources);
    checkWindowAt(scale, program);
  }
};

QTEST_GUILESS_MAIN(ScaledTest)
#include "test_scaled.moc"
