// The keyboard and the staff under the mouse: which key or head a point hits, that every
// button sounds a key, and how the window shows a sounding note (key colour, readout,
// staff head). What the core plays for a key is tested on the core.
#include "notation/black_keys.h"
#include "support/guarded_test_main.h"
#include "support/test_files.h"
#include "support/window_fixture.h"
#include "window/toolkit/key_shape.h"
#include "window/toolkit/picture_view.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

// A press on the keyboard logs these entries before every note, even when the same key is pressed
// again; a click on a staff head logs none of them.
const QStringList instrument = InstrumentEntries();

QString on(int note) { return NoteOnEntry(note); }
QString off(int note) { return NoteOffEntry(note); }

// The point is the head's top left corner, so 9 pixels right and down lands well inside the head.
// The match is exact, alpha included, so colour has to be opaque, as qRgb makes it.
bool headIs(MainWindowProbe w, const StaffPoint& at, QRgb colour) {
  return w.staffView()->picture().pixel(at.x + 9, at.y + 9) == colour; // the middle of the head
}

QColor restColour(int note) { return isBlackKey(note) ? Qt::black : Qt::white; }

} // namespace

class KeysAndStaffTest : public QObject {
  Q_OBJECT

private slots:
  void everyButtonSoundsAKey() {
    WindowFixture f;
    f.activate();
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
      f.pressKey(96, b);
    const QStringList one = instrument + QStringList({on(96), "sleep 800", off(96)});
    QCOMPARE(f.take(), one + one + one);
  }

  void soundingShowsOnKeysLabelAndStaff() {
    WindowFixture f;
    f.activate();
    MainWindowProbe w = f.w();
    // Kept after the activation, which changes the pixel format of the staff; images of different
    // formats would not compare equal.
    const QImage rest = w.staffView()->picture();
    struct Seen {
      QColor key;
      QString label;
      bool bass, treble;
    };
    // Looks at the window inside the note's wait, because key and heads are back at rest once
    // pressKey returns. waitCount() + 1 names the wait of the coming press, so this can be called
    // repeatedly on one fixture.
    auto during = [&](int note) {
      Seen seen;
      f.waits.duringWait(f.waits.waitCount() + 1, [&] {
        seen.key = w.key(note)->brushColour();
        seen.label = w.frequencyReadout()->text();
        // The range tests run first and keep the index inside the list: bass heads cover 36 to 62,
        // treble heads 60 to 86. Note 61 reads bass[25] and treble[1]; note 87 reads neither and
        // leaves both false.
        seen.bass =
            note <= 62 && headIs(w, w.staffView()->positions().bass[note - 36], qRgb(0, 0, 255));
        seen.treble = note >= 60 && note <= 86 &&
                      headIs(w, w.staffView()->positions().treble[note - 60], qRgb(0, 0, 255));
      });
      f.pressKey(note);
      return seen;
    };
    const Seen c = during(60);
    QCOMPARE(c.key, QColor(Qt::blue));
    // 440 * 2^((60 - 69) / 12) is 261.63, shown in whole hertz.
    QCOMPARE(c.label, QString("262 Hz"));
    QVERIFY(c.bass && c.treble);
    // A black key lights red, yet its two heads light blue like those of a white key.
    const Seen cis = during(61);
    QCOMPARE(cis.key, QColor(Qt::red));
    QVERIFY(cis.bass && cis.treble);
    const Seen d = during(62);
    QVERIFY(d.bass && d.treble);
    const Seen low = during(36);
    QCOMPARE(low.label, QString("65 Hz"));
    QVERIFY(low.bass && !low.treble);
    for (int note = 87; note <= 96; ++note)
      during(note);
    QCOMPARE(w.staffView()->picture(), rest); // 87..96 drew nothing; every head is black again
    QCOMPARE(w.frequencyReadout()->text(),
             QString("2093 Hz")); // the last note-on's, after its note-off
    for (int note = 36; note <= 96; ++note)
      QCOMPARE(w.key(note)->brushColour(), restColour(note));
  }

  void noHeadsWhileAPlaybackRuns() {
    TestFiles scripts;
    scripts.writeScript(1, {"1V60"});
    WindowFixture f(scripts.path());
    f.activate();
    MainWindowProbe w = f.w();
    f.chooseMelody(0);
    const QImage rest = w.staffView()->picture();
    // Starts true, so the test also fails if the wait never comes and the lambda never runs.
    bool blueSeen = true;
    f.waits.duringWait(1, [&] {
      blueSeen = headIs(w, w.staffView()->positions().bass[60 - 36], qRgb(0, 0, 255));
    });
    f.click(w.playStopButton());
    QCOMPARE(f.waits.waitCount(), 1);
    QVERIFY(!blueSeen);
    QCOMPARE(w.staffView()->picture(), rest);
  }

  // Points are in panel coordinates, and note 0 means that no key is hit. White keys step by 24
  // pixels: 345 / 24 gives 14, two octaves of seven above 36, so 60; 850 / 24 gives 35, so 96.
  void keyHitsFollowTheBlackKeysOnTop_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("note");
    QTest::newRow("black over white") << QPoint(20, 50) << 37;
    QTest::newRow("below the black keys") << QPoint(20, 120) << 36;
    QTest::newRow("top key") << QPoint(850, 100) << 96;
    QTest::newRow("middle C") << QPoint(345, 130) << 60;
    QTest::newRow("above the keys") << QPoint(100, 10) << 0;
    QTest::newRow("below the keys") << QPoint(100, 143) << 0;
    QTest::newRow("on a label") << QPoint(820, 8) << 0;
  }
  void keyHitsFollowTheBlackKeysOnTop() {
    QFETCH(QPoint, at);
    QFETCH(int, note);
    WindowFixture f;
    f.activate();
    f.pressOnPanel(at);
    // A miss must not send the instrument entries either.
    const QStringList expected =
        note ? instrument + QStringList({on(note), "sleep 800", off(note)}) : QStringList();
    QCOMPARE(f.take(), expected);
  }

  // The head of 36 has its corner at (87, 254), and its hit area starts one pixel inside: x 88 to
  // 106 and y 255 to 271, both ends included. Note 60 has a head on each staff, so it is tried at
  // both.
  void staffHitsAtTheEdgesOfAHead_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("note");
    QTest::newRow("lower 36") << QPoint(97, 262) << 36;
    QTest::newRow("left edge in") << QPoint(88, 262) << 36;
    QTest::newRow("right edge in") << QPoint(106, 262) << 36;
    QTest::newRow("left edge out") << QPoint(87, 262) << 0;
    QTest::newRow("right edge out") << QPoint(107, 262) << 0;
    QTest::newRow("top in") << QPoint(97, 255) << 36;
    QTest::newRow("bottom in") << QPoint(97, 271) << 36;
    QTest::newRow("top out") << QPoint(97, 254) << 0;
    QTest::newRow("bottom out") << QPoint(97, 272) << 0;
    QTest::newRow("upper 60") << QPoint(97, 116) << 60;
    QTest::newRow("lower 60") << QPoint(841, 171) << 60;
    QTest::newRow("upper 86") << QPoint(900, 20) << 86;
    QTest::newRow("a clef") << QPoint(60, 80) << 0;
    QTest::newRow("a name") << QPoint(97, 141) << 0;
  }
  void staffHitsAtTheEdgesOfAHead() {
    QFETCH(QPoint, at);
    QFETCH(int, note);
    WindowFixture f;
    f.activate();
    f.clickStaff(at.x(), at.y(), Qt::RightButton);
    QCOMPARE(f.take(), note ? QStringList({on(note), "sleep 800", off(note)}) : QStringList());
    f.moveOverStaff(at.x(), at.y());
    // The cursor has to agree with the click at the same point: a hand over a head, an arrow
    // elsewhere.
    QCOMPARE(f.w().staffView()->cursor().shape(), note ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }

  // Needs no activation: the cursors are set as soon as the window exists.
  void theHandShowsOverTheWholePiano() {
    WindowFixture f;
    QCOMPARE(f.w().key(40)->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(f.w().frequencyReadout()->cursor().shape(), Qt::PointingHandCursor);
  }
};

GUARDED_TEST_MAIN(KeysAndStaffTest)

#include "test_keys_and_staff.moc"
