// The "MIDI-Ausgang" submenu, driven as a user does: the menu opened by a right click,
// an entry triggered. What the core does with the choice (the switch, the command
// line's output, a port that goes) is tested on the core (tests/core/test_core_outputs.cpp).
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

// The instrument and the volume after a switch to the output marked so ("" for the
// first, "@2 " for the third), at full volume and centred as after the first activation.
QStringList instrumentOn(const QString& marked) {
  return {"msg " + marked + program().mid(4), "device-volume " + marked + "65535 65535"};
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
             QStringList({"devices", "devices", "close", "open 2"}) + instrumentOn("@2 "));
    f.midi.devices.push_back("Port C");
    QCOMPARE(openMenu(f), QStringList({"  Recording synth", "  Port A", "* Port B", "  Port C"}));
    chooseEntry(f, "Recording synth");
    QCOMPARE(openMenu(f), QStringList({"* Recording synth", "  Port A", "  Port B", "  Port C"}));
    QVERIFY(f.errors.isEmpty());
    // Each opening replaces the entries and their group: nothing piles up.
    QCOMPARE(outputMenu(f)->actions().size(), 4);
    QCOMPARE(outputMenu(f)->findChildren<QActionGroup*>().size(), 1);
  }

  // From the start, before the first activation: the window's menu reaches the submenu,
  // which lists every device with the one in use checked, and nothing without devices.
  void fromTheStartTheMenuListsTheDevicesWithTheFirstChecked_data() {
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("two") << QStringList({"Synth A", "Port B"})
                         << QStringList({"* Synth A", "  Port B"});
    QTest::newRow("none") << QStringList() << QStringList();
  }
  void fromTheStartTheMenuListsTheDevicesWithTheFirstChecked() {
    QFETCH(QStringList, devices);
    QFETCH(QStringList, entries);
    WindowFixture f;
    f.midi.devices.clear();
    for (const QString& name : devices)
      f.midi.devices.push_back(name.toStdString());
    f.restart();
    QAction* entry = outputMenu(f)->menuAction();
    QVERIFY(f.w().popupMenu()->menu()->actions().contains(entry));
    QVERIFY(entry->isVisible() && entry->isEnabled());
    QCOMPARE(entry->text(), QString("MIDI-Ausgang"));
    QCOMPARE(openMenu(f), entries);
  }

  // The devices are read as the menu opens: a failure there is reported, the menu shows
  // nothing, and the port in use plays on.
  void aListingThatFailsAsTheMenuOpensIsReported() {
    WindowFixture f;
    f.activate();
    f.midi.failOnListing = true;
    QCOMPARE(openMenu(f), QStringList());
    QCOMPARE(f.take(), QStringList({"devices", "error No devices"}));
    f.midi.failOnListing = false;
    f.pressKey(60);
    QCOMPARE(f.take(), QStringList({"msg C0 00 00 00", "device-volume 65535 65535", NoteOnEntry(60),
                                    "sleep 800", NoteOffEntry(60)}));
  }
};

GUARDED_TEST_MAIN(OutputMenuTest)

#include "test_output_menu.moc"
