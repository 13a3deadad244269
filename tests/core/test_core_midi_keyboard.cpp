// Playing from a MIDI keyboard through the core: every message passed on at once on the
// input's thread (here the test's), shown when the GUI thread gets to it, and nothing
// left sounding when the input ends, goes away or the core ends.
#include "support/core_fixture.h"
#include "support/guarded_test_main.h"
#include "support/test_files.h"

#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

const QStringList instrument = InstrumentEntries();

// A started core playing from the one keyboard there is.
void playFrom(CoreFixture& f, const std::string& port) {
  f.input.ports = {port};
  f.start();
  QVERIFY(f.core->chooseInput(port));
}

} // namespace

class CoreMidiKeyboardTest : public QObject {
  Q_OBJECT

private slots:
  void aChosenKeyboardIsPassedOnAtOnceAndShownWhenTheGuiThreadCan() {
    CoreFixture f;
    f.input.ports = {"Stage piano", "Through"};
    f.start();
    QCOMPARE(f.core->inputNames(), std::vector<std::string>({"Stage piano", "Through"}));
    QVERIFY(f.core->chooseInput("Stage piano"));
    QCOMPARE(f.take(), QStringList{"input open Stage piano"} + instrument);
    QCOMPARE(f.core->input(), std::string("Stage piano"));

    f.input.play({0x90, 60, 90});                         // its own velocity
    QCOMPARE(f.take(), QStringList({"msg 90 3C 5A 00"})); // shown not yet: the GUI's turn
    f.letTheGuiThreadRun();
    QCOMPARE(f.take(), QStringList({"key 60 on", "head 60 on", "readout 262"}));

    // A chord, a note off the keyboard, the pedal and the bend: all sent, in order.
    f.input.play({0x91, 64, 80}); // another channel plays on channel 1
    f.input.play({67, 70});       // running status
    f.input.play({0x90, 30, 100});
    f.input.play({0xB0, 64, 127});
    f.input.play({0xF8});
    f.input.play({0xE0, 0, 96});
    QCOMPARE(f.take(), QStringList({"msg 90 40 50 00", "msg 90 43 46 00", "msg 90 1E 64 00",
                                    "msg B0 40 7F 00", "msg E0 00 60 00"}));
    f.letTheGuiThreadRun();
    // 30 is off the keyboard: the readout is the last key's.
    QCOMPARE(f.take(),
             QStringList({"key 64 on", "head 64 on", "key 67 on", "head 67 on", "readout 392"}));

    f.input.play({0x80, 64, 0});
    f.input.play({0x90, 67, 0}); // velocity 0 is a release
    f.letTheGuiThreadRun();
    QCOMPARE(f.take(), QStringList({"msg 80 40 00 00", "msg 90 43 00 00", "key 64 off",
                                    "head 64 off", "key 67 off", "head 67 off"}));

    // None: every note still held is switched off, the pedal let go.
    QVERIFY(f.core->chooseInput(""));
    QCOMPARE(f.take(), QStringList({"input close", "msg 80 1E 00 00", "msg 80 3C 00 00",
                                    "msg B0 40 00 00", "key 60 off", "head 60 off"}));
    f.input.play({0x90, 72, 90});
    f.letTheGuiThreadRun();
    QVERIFY(f.take().isEmpty());
  }

  // During a melody a key from the keyboard sounds at once and lights, without a head
  // on the staff, when the melody's next note lets the GUI thread run.
  void duringAMelodyTheKeyboardStillSoundsAndLights() {
    TestFiles scripts;
    scripts.writeScript(1, {"1V60", "1V62"});
    CoreFixture f(scripts.path());
    playFrom(f, "Keys");
    f.core->chooseMelody(0);
    f.waits.duringWait(1, [&] { f.input.play({0x90, 72, 100}); });
    f.take();
    f.core->playOrStopMelody();
    QCOMPARE(f.take(), QStringList{"playing on"} + instrument + ShownNoteOn(60, false) +
                           QStringList({"sleep 720", "msg 90 48 64 00"}) + ShownNoteOff(60, false) +
                           QStringList({"key 72 on", "readout 523"}) + ShownNoteOn(62, false) +
                           QStringList{"sleep 720"} + ShownNoteOff(62, false) +
                           QStringList{"playing off"});
  }

  void aKeyboardThatGoesIsTakenUpAgainWhenItReturns() {
    CoreFixture f;
    playFrom(f, "USB keys");
    f.input.play({0x90, 60, 100});
    f.letTheGuiThreadRun();
    f.take();
    f.input.ports.clear(); // unplugged
    QTRY_VERIFY_WITH_TIMEOUT(!f.input.isOpen(), 5000);
    QCOMPARE(f.take(), QStringList({"input close", "msg 80 3C 00 00", "msg B0 40 00 00",
                                    "key 60 off", "head 60 off"}));
    f.input.ports = {"USB keys"}; // plugged in again
    QTRY_VERIFY_WITH_TIMEOUT(f.input.isOpen(), 5000);
    QCOMPARE(f.take(), QStringList{"input open USB keys"} + instrument);
    QCOMPARE(f.core->input(), std::string("USB keys"));
  }

  void theEndClosesTheInputBeforeThePort() {
    CoreFixture f;
    playFrom(f, "Keys");
    f.input.play({0x90, 48, 100});
    f.letTheGuiThreadRun();
    f.take();
    f.core->end();
    QCOMPARE(f.take(), QStringList({"input close", "msg 80 30 00 00", "msg B0 40 00 00",
                                    "key 48 off", "head 48 off", "close"}));
  }

  // Ten thousand notes at once: each is sent, and the GUI thread is asked once to show
  // how they end, without a request per message piling up for it.
  void aFloodIsSentWholeAndShownOnce() {
    CoreFixture f;
    playFrom(f, "Keys");
    f.letTheGuiThreadRun();
    f.take();
    for (int i = 0; i < 10000; ++i) {
      f.input.play({0x90, static_cast<std::uint8_t>(36 + i % 61), 100});
      f.input.play({0x80, static_cast<std::uint8_t>(36 + i % 61), 0});
    }
    f.input.play({0x90, 96, 1});
    QCOMPARE(f.take().size(), 20001);
    int requests = 0;
    struct CountMetaCalls : QObject {
      int* count;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MetaCall)
          ++*count;
        return false;
      }
    } counter;
    counter.count = &requests;
    qApp->installEventFilter(&counter);
    f.letTheGuiThreadRun();
    qApp->removeEventFilter(&counter);
    QCOMPARE(requests, 1);
    QCOMPARE(f.take(), QStringList({"key 96 on", "head 96 on", "readout 2093"}));
  }
};

GUARDED_TEST_MAIN(CoreMidiKeyboardTest)

#include "test_core_midi_keyboard.moc"
