// The "MIDI-Ausgang" submenu and the switch it makes, driven as a user does: the menu
// opened by a right click, an entry triggered, keys pressed.
#include "sound/instruments.h"
#include "support/guarded_test_main.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace sonvirel;
using namespace sonvirel::test;

namespace {

QMenu* outputMenu(WindowFixture& f) { return f.window->findChild<QMenu*>("MidiAusgang1"); }

// The submenu's entries as it shows them in the menu opened by a right click: "* " marks
// the checked one.
QStringList openMenu(WindowFixture& f) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                          f.w().volumeCaption()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(f.w().volumeCaption(), &event);
  outputMenu(f)->popup(QPoint(0, 0)); // read afresh as it opens
  QStringList entries;
  for (QAction* a : outputMenu(f)->actions())
    entries << (a->isChecked() ? "* " : "  ") + a->text();
  outputMenu(f)->hide();
  f.w().popupMenu()->menu()->hide();
  return entries;
}

void chooseEntry(WindowFixture& f, const QString& name) {
  openMenu(f);
  for (QAction* a : outputMenu(f)->actions())
    if (a->text() == name)
      a->trigger();
}

QString program() {
  return QString("msg C0 %1 00 00")
      .arg(QString::number(instrumentProgram(FirstInstrument), 16).toUpper(), 2, QChar('0'));
}

// The instrument and the volumes after a switch to the handle marked so ("" for device 0,
// "@82 " for device 2), at full volume and centred as after the first activation.
QStringList instrumentOn(const QString& marked, int device) {
  return {"msg " + marked + program().mid(4), "port-volume " + marked + "65535",
          device == 0 ? QString("device-volume 65535 65535")
                      : QString("device-volume @%1 65535 65535").arg(device)};
}

} // namespace

class OutputMenuTest : public QObject {
  Q_OBJECT

private slots:
  void theMenuListsTheDevicesReadAfreshWithTheCurrentOneChecked() {
    WindowFixture f;
    f.midi.devices = {"Recording synth", "Port A", "Port B"};
    f.activate();
    QCOMPARE(openMenu(f), QStringList({"* Recording synth", "  Port A", "  Port B"}));
    QCOMPARE(f.take(), QStringList({"devices"}));
    chooseEntry(f, "Port B");
    QCOMPARE(f.take(),
             QStringList({"devices", "devices", "close", "open 2"}) + instrumentOn("@83 ", 2));
    f.midi.devices.push_back("Port C");
    QCOMPARE(openMenu(f), QStringList({"  Recording synth", "  Port A", "* Port B", "  Port C"}));
    chooseEntry(f, "Recording synth");
    QCOMPARE(f.take(),
             QStringList({"devices", "devices", "close @83", "open 0"}) + instrumentOn("", 0));
    // The checked one again changes nothing: no close, no open, no program.
    chooseEntry(f, "Recording synth");
    QCOMPARE(f.take(), QStringList({"devices"}));
    chooseEntry(f, "Port A");
    f.take();
    chooseEntry(f, "Port A");
    QCOMPARE(f.take(), QStringList({"devices", "devices"}));
    QVERIFY(f.errors.isEmpty());
    // Each opening replaces the entries and their group: nothing piles up.
    QCOMPARE(outputMenu(f)->actions().size(), 4);
    QCOMPARE(outputMenu(f)->findChildren<QActionGroup*>().size(), 1);
  }

  // --output as the core gets it before the window: that device opens in place of
  // device 0, and takes the first activation's volumes.
  void theCommandLineChoiceOpensAtTheStart() {
    WindowFixture f;
    f.midi.devices = {"Recording synth", "Port A", "Port B"};
    f.outputDevice = 2;
    f.window.reset();
    f.take();
    f.restart();
    QCOMPARE(f.take(), QStringList({"devices", "devices", "open 2", "msg @83 C0 00 00 00"}));
    QCOMPARE(f.activate(), QStringList({"device-volume @2 65535 65535", "port-volume @83 65535",
                                        "device-volume @2 65535 65535"}));
    f.pressKey(60);
    // Whether the port is still there, before it sounds.
    QCOMPARE(f.take(),
             QStringList({"devices"}) + instrumentOn("@83 ", 2) +
                 QStringList({"msg @83 90 3C 7F 00", "sleep 800", "msg @83 80 3C 7F 00"}));
  }

  // A port that is gone by the start, or will not open, gives device 0 instead.
  void aCommandLineChoiceThatFailsGivesDeviceZero_data() {
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("expected");
    const QStringList two = {"Recording synth", "Port A"};
    QTest::newRow("gone") << QStringList({"Recording synth"})
                          << QStringList({"devices", "devices", "open 0", "msg C0 00 00 00"});
    QTest::newRow("will not open")
        << two
        << QStringList(
               {"devices", "devices", "open 1", "msg @0 C0 00 00 00", "close @0", "open 0"}) +
               instrumentOn("", 0).mid(0, 2) + QStringList({"device-volume 32000 32000"});
  }
  void aCommandLineChoiceThatFailsGivesDeviceZero() {
    QFETCH(QStringList, devices);
    QFETCH(QStringList, expected);
    WindowFixture f;
    f.outputDevice = 1;
    f.midi.devices.clear();
    for (const QString& name : devices)
      f.midi.devices.push_back(name.toStdString());
    f.midi.unopenable = {1};
    f.window.reset();
    f.take();
    f.restart();
    QCOMPARE(f.take(), expected);
    f.pressKey(60);
    QCOMPARE(f.take().filter("@").join(", "), QString());
  }

  // Chosen while a key sounds: the note ends on the old port before it closes; its own
  // note-off later goes to the new one, which takes it as nothing.
  void aSwitchDuringANoteTurnsItOffOnTheOldPortFirst() {
    WindowFixture f;
    f.midi.devices = {"Recording synth", "Port A"};
    f.activate();
    f.waits.duringWait(1, [&f] { chooseEntry(f, "Port A"); });
    f.pressKey(60);
    QCOMPARE(f.take(), instrumentOn("", 0) +
                           QStringList({NoteOnEntry(60), "sleep 800", "devices", "devices",
                                        NoteOffEntry(60), "close", "open 1"}) +
                           instrumentOn("@82 ", 1) + QStringList({"msg @82 80 3C 7F 00"}));
    // The next key plays on the port alone.
    f.pressKey(62);
    QCOMPARE(f.take(),
             QStringList({"devices"}) + instrumentOn("@82 ", 1) +
                 QStringList({"msg @82 90 3E 7F 00", "sleep 800", "msg @82 80 3E 7F 00"}));
  }

  // A port that goes while chosen: found before the next sounding, or when the menu
  // is read; the built-in synthesizer takes over and the key still sounds.
  void aPortThatWentGivesTheBuiltInSynthesizerBack() {
    WindowFixture f;
    f.midi.devices = {"Recording synth", "Port A"};
    f.activate();
    chooseEntry(f, "Port A");
    f.take();
    f.midi.devices = {"Recording synth"};
    f.pressKey(60);
    QCOMPARE(f.take(), QStringList({"devices", "close @82", "open 0"}) + instrumentOn("", 0) +
                           instrumentOn("", 0) +
                           QStringList({NoteOnEntry(60), "sleep 800", NoteOffEntry(60)}));

    f.midi.devices = {"Recording synth", "Port A"};
    chooseEntry(f, "Port A");
    f.take();
    f.midi.devices = {"Recording synth"};
    QCOMPARE(openMenu(f), QStringList({"* Recording synth"}));
    QCOMPARE(f.take(), QStringList({"devices", "close @82", "open 0"}) + instrumentOn("", 0));
    QVERIFY(f.errors.isEmpty());
  }

  // Another port went: the chosen one moved up a number and is opened there again.
  void aPortThatMovedInTheListIsFollowed() {
    WindowFixture f;
    f.midi.devices = {"Recording synth", "Port A", "Port B"};
    f.activate();
    chooseEntry(f, "Port B");
    f.take();
    f.midi.devices = {"Recording synth", "Port B"};
    f.pressKey(60);
    QCOMPARE(f.take(),
             QStringList({"devices", "devices", "close @83", "open 1"}) + instrumentOn("@82 ", 1) +
                 instrumentOn("@82 ", 1) +
                 QStringList({"msg @82 90 3C 7F 00", "sleep 800", "msg @82 80 3C 7F 00"}));
  }
};

GUARDED_TEST_MAIN(OutputMenuTest)

#include "test_output_menu.moc"
