// A pile of presses while a note sounds: each one nests inside the one before, and
// past what the stack holds the rest are dropped instead of crashing the program.
// Run with a small stack (see CMakeLists.txt), so that the limit comes quickly.
#include "support/guarded_test_main.h"
#include "support/window_fixture.h"

#include <QMap>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

class NestingDepthTest : public QObject {
  Q_OBJECT

private slots:
  void aPileOfPressesNeverCrashesAndLeavesNoNoteOn() {
    constexpr int Presses = 3000;
    WindowFixture f;
    f.activate();
    f.waits.duringWait(1, [&] {
      for (int i = 0; i < Presses; ++i)
        f.postKeyPress(LowestNote + i % 61);
    });
    f.pressKey(60);
    const QStringList log = f.take();

    QMap<QString, int> sounding; // note-ons minus note-offs, by note
    int noteOns = 0;
    for (const QString& entry : log) {
      if (entry.startsWith("msg 90")) {
        ++sounding[entry.mid(7, 2)];
        ++noteOns;
      } else if (entry.startsWith("msg 80")) {
        QVERIFY2(--sounding[entry.mid(7, 2)] >= 0, qPrintable(entry));
      }
    }
    for (auto it = sounding.cbegin(); it != sounding.cend(); ++it)
      QVERIFY2(it.value() == 0, qPrintable("note " + it.key() + " left on"));
    // Presses nested deep, and some were dropped: the stack, not the pile, set the limit.
    qInfo("%d of %d presses sounded, nested inside each other", noteOns - 1, Presses);
    QVERIFY(noteOns > 20);
    QVERIFY(noteOns < Presses);

    // Afterwards the keyboard plays as ever.
    f.pressKey(62);
    QCOMPARE(f.take(),
             InstrumentEntries() + QStringList({NoteOnEntry(62), "sleep 800", NoteOffEntry(62)}));
  }
};

GUARDED_TEST_MAIN(NestingDepthTest)

#include "test_nesting_depth.moc"
