// What a user sees: the window read back from the X server's screen while the real
// program runs, never from its widgets.
#include "desktop_fixture.h"
#include "notation/staff_geometry.h"
#include "running_program.h"
#include "screen_checks.h"
#include "window_layout.h"
#include "x_display.h"

#include <QTest>

#include <memory>

using namespace sonvirel;
using namespace sonvirel::desktop;
using std::chrono::milliseconds;

namespace {

QString listed(const std::vector<int>& values) {
  QStringList texts;
  for (int value : values)
    texts << QString::number(value);
  return texts.join(' ');
}

QString describe(Rgb c) { return QString("(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b); }

struct Heads {
  std::vector<StaffPoint> boxes; // every glyph box that shows the note
};

Heads headsOf(int note) {
  const StaffPositions positions = computeStaffPositions();
  Heads heads;
  if (note >= BassLowest && note < BassLowest + StaffNoteCount)
    heads.boxes.push_back(positions.bass[std::size_t(note - BassLowest)]);
  if (note >= TrebleLowest && note < TrebleLowest + StaffNoteCount)
    heads.boxes.push_back(positions.treble[std::size_t(note - TrebleLowest)]);
  return heads;
}

const layout::Rect FrequencyReadoutOnScreen{
    layout::Keyboard.x + layout::FrequencyReadout.x,
    layout::Keyboard.y + layout::FrequencyReadout.y,
    // as far as the panel reaches: a wider label shows whole
    layout::Keyboard.width - layout::FrequencyReadout.x, layout::FrequencyReadout.height};

} // namespace

class SeenTest : public QObject, DesktopFixture {
  Q_OBJECT

  Pixels grab(const layout::Rect& r) { return program_->grab(r.x, r.y, r.width, r.height); }
  Pixels readout() { return grab(FrequencyReadoutOnScreen); }
  Pixels headBox(StaffPoint at) { return program_->grab(at.x, at.y, GlyphWidth, GlyphHeight); }

private slots:
  void initTestCase() {
    x_ = XDisplay::open();
    QVERIFY2(x_, "needs an X display with XTest (run under testing/with_servers.sh)");
    program_ = std::make_unique<RunningProgram>(*x_);
    QVERIFY2(program_->shown(), "the window \"Gammaro\" did not come up with its keyboard");
  }
  void cleanupTestCase() { closeAll(); }

  // The 61 keys as drawn: each white key's outline columns and each black key's run of
  // black pixels, measured along a row, against where the layout puts them.
  void keysStandWhereTheLayoutPutsThem() {
    const Pixels keyboard = grab(layout::Keyboard);
    // Below the black keys only the white keys' outlines are black.
    const int lowRow = layout::KeyTop + layout::WhiteKeyHeight - 10;
    std::vector<int> outlines;
    for (int x = 0; x < keyboard.width; ++x) {
      if (keyboard.at(x, lowRow) == Black)
        outlines.push_back(x);
    }
    std::vector<int> expectedOutlines;
    for (int k = 0; k <= 36; ++k)
      expectedOutlines.push_back(24 * k);
    QVERIFY2(outlines == expectedOutlines,
             qPrintable("the white keys' outlines stand at x " + listed(outlines) +
                        " of the keyboard, not at every 24th pixel from 0 to 864"));

    // Across the black keys: runs of black wider than an outline are black keys.
    const int blackRow = layout::KeyTop + 40;
    std::vector<int> lefts, widths;
    for (int x = 0; x < keyboard.width;) {
      int end = x;
      while (end < keyboard.width && keyboard.at(end, blackRow) == Black)
        ++end;
      if (end - x > 2) {
        lefts.push_back(x);
        widths.push_back(end - x);
      }
      x = std::max(end, x + 1);
    }
    const std::vector<int> expectedLefts(layout::BlackKeyLefts.begin(),
                                         layout::BlackKeyLefts.end());
    QVERIFY2(lefts == expectedLefts && widths == std::vector<int>(25, layout::BlackKeyWidth),
             qPrintable("the black keys start at x " + listed(lefts) + " and are " +
                        listed(widths) + " pixels wide, not at " + listed(expectedLefts) +
                        ", 17 wide"));

    // Top and bottom edges: a white key's outline row at 21 and 140, a black key's
    // bottom at 93 with white below it.
    for (int note = 36; note <= 96; ++note) {
      const layout::Rect key = layout::keyRect(note);
      // Clear of the white keys' outlines, which run under some black keys' middles.
      const int inside =
          key.x - layout::Keyboard.x + (layout::isBlackKey(note) ? 3 : key.width / 2);
      const int top = key.y - layout::Keyboard.y, bottom = top + key.height - 1;
      const QByteArray where = QByteArray::number(note);
      QVERIFY2(keyboard.at(inside, top) == Black, "top edge of key " + where);
      QVERIFY2(keyboard.at(inside, bottom) == Black, "bottom edge of key " + where);
      QVERIFY2(keyboard.at(inside, bottom + 1) != Black, "below key " + where);
      QVERIFY2(keyboard.at(inside, top - 1) != Black, "above key " + where);
    }
  }

  // A key shows its note while it sounds: the key blue (red for a black one), the head
  // blue on every staff that has the note, the readout with the frequency; afterwards
  // the key and heads as at rest and the readout kept.
  void aSoundingKeyShowsItsNote_data() {
    QTest::addColumn<int>("note");
    QTest::addColumn<QString>("readoutText");
    QTest::addColumn<int>("glyphs"); // ink runs of the readout drawn whole
    QTest::newRow("middle C, on both staves") << 60 << "262 Hz" << 5;
    QTest::newRow("C sharp, a black key") << 61 << "277 Hz" << 5;
    QTest::newRow("lowest C") << 36 << "65 Hz" << 4;
    QTest::newRow("G, on the upper staff") << 79 << "784 Hz" << 5;
  }
  void aSoundingKeyShowsItsNote() {
    QFETCH(int, note);
    QFETCH(QString, readoutText);
    QFETCH(int, glyphs);
    const bool black = layout::isBlackKey(note);
    const Heads heads = headsOf(note);
    int x = 0, y = 0;
    layout::keyPoint(note, x, y);
    QVERIFY2(program().pixel(x, y) == (black ? Black : White), "the key is not at rest before");

    QVERIFY2(pressKeyAndSee(note, black ? Red : Blue),
             qPrintable("the key did not turn " + QString(black ? "red" : "blue") +
                        " when pressed; it shows " + describe(program().pixel(x, y))));
    for (const StaffPoint& box : heads.boxes) {
      const Pixels head = headBox(box);
      QVERIFY2(countColour(head, Blue) >= 100,
               qPrintable(QString("the head at (%1, %2) did not turn blue").arg(box.x).arg(box.y)));
    }
    const std::vector<int> runs = inkRuns(readout());
    QVERIFY2(int(runs.size()) == glyphs,
             qPrintable(QString("the readout shows %1 glyphs, not the %2 of \"%3\" drawn whole")
                            .arg(runs.size())
                            .arg(glyphs)
                            .arg(readoutText)));

    QVERIFY2(program().awaitPixel(x, y, black ? Black : White, milliseconds(2000)),
             "the key did not come back to its colour at rest after the note");
    for (const StaffPoint& box : heads.boxes) {
      QTRY_VERIFY2_WITH_TIMEOUT(countColour(headBox(box), Blue) == 0,
                                "a head stayed blue after the note", 1000);
      QVERIFY2(countInk(headBox(box)) >= 150, "the head is not black again after the note");
    }
    QCOMPARE(inkRuns(readout()).size(), std::size_t(glyphs)); // kept after the note
  }

  // The widest readout, "2093 Hz" of the highest key, is drawn whole: six glyphs, the
  // last as wide as the "z" of "262 Hz". The highest key shows no head anywhere.
  void theWidestReadoutIsDrawnWhole() {
    QVERIFY(pressKeyAndSee(60, Blue));
    const std::vector<int> narrow = inkRuns(readout());
    QVERIFY(program().awaitPixel(layout::keyRect(60).centreX(), layout::keyRect(60).y + 100, White,
                                 milliseconds(2000)));
    QVERIFY2(pressKeyAndSee(96, Blue), "the highest key did not turn blue when pressed");
    const std::vector<int> wide = inkRuns(readout());
    QVERIFY2(headsOf(96).boxes.empty(), "the highest note has no head");
    QVERIFY2(countColour(grab({0, 0, 932, 280}), Blue) == 0, "a head turned blue for note 96");
    QVERIFY2(wide.size() == 6 && !narrow.empty() && wide.back() == narrow.back(),
             qPrintable(QString("the readout of the highest key is not \"2093 Hz\" drawn whole: "
                                "%1 glyphs, the last %2 pixels wide (a whole \"z\" is %3)")
                            .arg(wide.size())
                            .arg(wide.empty() ? 0 : wide.back())
                            .arg(narrow.empty() ? 0 : narrow.back())));
  }

  // After "Stop" the two buttons read as before the melody: "Melodie spielen" and an
  // enabled "Ton ausgeben"; meanwhile they read otherwise ("Stop", greyed).
  void captionsComeBackAfterStop() {
    const auto inset = [](layout::Rect r) {
      return layout::Rect{r.x + 4, r.y + 4, r.width - 8, r.height - 8};
    };
    const layout::Rect melody = inset(layout::PlayStopButton), tone = inset(layout::ToneButton);
    const auto captions = [&] {
      return std::make_pair(inkMask(grab(melody)), inkMask(grab(tone)));
    };
    const auto before = captions();
    program().click(layout::PlayStopButton.centreX(), layout::PlayStopButton.centreY());
    QTRY_VERIFY2_WITH_TIMEOUT(!sameText(captions().first, before.first),
                              "\"Melodie spielen\" did not change to \"Stop\"", 2000);
    QTRY_VERIFY2_WITH_TIMEOUT(!sameText(captions().second, before.second),
                              "\"Ton ausgeben\" is not greyed during a melody", 1000);
    QTest::qWait(700);
    program().click(layout::PlayStopButton.centreX(), layout::PlayStopButton.centreY());
    QTRY_VERIFY2_WITH_TIMEOUT(sameText(captions().first, before.first) &&
                                  sameText(captions().second, before.second),
                              "the buttons do not read \"Melodie spielen\" and \"Ton ausgeben\" "
                              "again after Stop",
                              3000);
  }
};

QTEST_GUILESS_MAIN(SeenTest)
#include "test_seen.moc"
