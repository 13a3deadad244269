#include "app/module_sound.h"
#include "support/recording_midi_output.h"

#include <QTest>

#include <cstring>

using namespace sonvirel;

namespace {

// The fake module's functions cannot capture: they write into the running test's log.
test::CallLog* moduleLog = nullptr;

std::unique_ptr<MidiOutputs> recordingOutputs(const BuiltinSynthOptions&) {
  auto outputs = std::make_unique<test::RecordingMidiOutputs>(*moduleLog);
  outputs->devices = {BuiltinSynthName, "Port B"};
  return outputs;
}

const SoundModule Recording{
    .prepare = [] { moduleLog->add("prepare"); },
    .audioDrivers = [] { return std::vector<std::string>(); },
    .makeOutputs = recordingOutputs,
    .makeInputs = [] { return std::unique_ptr<MidiInputs>(); },
    .listDevices = [](const BuiltinSynthOptions&) { return std::string(); },
};

// Tables a module of another make could give: each is refused before any call.
SoundModule withAbi(std::uint32_t abi) {
  SoundModule table = Recording;
  table.abi = abi;
  return table;
}
SoundModule withSize(std::uint32_t size) {
  SoundModule table = Recording;
  table.size = size;
  return table;
}
SoundModule withoutInputs() {
  SoundModule table = Recording;
  table.makeInputs = nullptr;
  return table;
}
SoundModule zeros() {
  SoundModule table;
  std::memset(static_cast<void*>(&table), 0, sizeof table);
  return table;
}

} // namespace

Q_DECLARE_METATYPE(sonvirel::SoundModule)

class ModuleSoundTest : public QObject {
  Q_OBJECT

  test::CallLog log;

private slots:
  void init() {
    log.take();
    moduleLog = &log;
  }

  // The synthesizer's port opens before the module is there and keeps what is sent;
  // the module's port then gets the last volume and every message, in order. A port
  // closed before is never opened. Waiting for the module waits for the handing over.
  void theSynthesizersPortKeepsWhatIsSentUntilTheModuleIsThere_data() {
    QTest::addColumn<bool>("inBackground");
    QTest::newRow("loaded in the background") << true;
    QTest::newRow("loaded by the first that needs it") << false;
  }
  void theSynthesizersPortKeepsWhatIsSentUntilTheModuleIsThere() {
    QFETCH(bool, inBackground);
    SoundModuleFile file(&Recording, "");
    ModuleSound sound(file, {});
    std::unique_ptr<MidiOutputPort> port = sound.open(BuiltinSynthName);
    std::unique_ptr<MidiOutputPort> closed = sound.open(BuiltinSynthName);
    QVERIFY(port && closed);
    port->setVolume({1, 2});
    port->send({0xC0, 5, 0});
    port->send({0x90, 0x3C, 0x7F});
    port->setVolume({3, 4});
    closed->send({0x90, 0x40, 0x7F});
    closed.reset();
    QVERIFY(log.entries.isEmpty());
    QVERIFY(!port->ready());
    if (inBackground)
      sound.loadInBackground();
    QCOMPARE(sound.names(), (std::vector<std::string>{BuiltinSynthName, "Port B"}));
    QVERIFY(port->ready());
    port->send({0x80, 0x3C, 0x7F});
    port.reset();
    QCOMPARE(log.take(), (QStringList{"prepare", "open 0", "device-volume 3 4", "msg C0 05 00 00",
                                      "msg 90 3C 7F 00", "devices", "msg 80 3C 7F 00", "close"}));
    // Once it is there, ports open straight from it.
    QVERIFY(sound.open("Port B"));
    QCOMPARE(log.take(), (QStringList{"open 1", "close @1"}));
  }

  void aTableOfAnotherMakeIsRefusedBeforeAnyCall_data() {
    QTest::addColumn<SoundModule>("table");
    QTest::addColumn<QString>("problem");
    QTest::newRow("zeros") << zeros()
                           << "sonvirel-sound.so is from another build of Sonvirel (its table is "
                              "of version 0, this program reads version " +
                                  QString::number(SoundModuleAbi) + ")";
    QTest::newRow("another version")
        << withAbi(SoundModuleAbi + 1)
        << "sonvirel-sound.so is from another build of Sonvirel (its table is of version " +
               QString::number(SoundModuleAbi + 1) + ", this program reads version " +
               QString::number(SoundModuleAbi) + ")";
    QTest::newRow("another layout")
        << withSize(sizeof(SoundModule) + 8)
        << "sonvirel-sound.so is from another build of Sonvirel (its table holds " +
               QString::number(sizeof(SoundModule) + 8) + " bytes, this program reads " +
               QString::number(sizeof(SoundModule)) + ")";
    QTest::newRow("a hole") << withoutInputs() << "sonvirel-sound.so lacks its function makeInputs";
  }
  void aTableOfAnotherMakeIsRefusedBeforeAnyCall() {
    QFETCH(SoundModule, table);
    QFETCH(QString, problem);
    SoundModuleFile file(&table, "");
    QVERIFY(!file.module());
    QCOMPARE(QString::fromStdString(file.problem()), problem);
    ModuleSound sound(file, {});
    QCOMPARE(sound.names(), std::vector<std::string>{BuiltinSynthName});
    QVERIFY(log.entries.isEmpty());
  }

  // Without a module the program is silent: the synthesizer is the only output and
  // takes every call (ready, as waiting would not make it heard), other names and
  // every input open nothing.
  void withoutTheModuleEverythingIsSilent() {
    SoundModuleFile file(nullptr, "no such file");
    ModuleSound sound(file, {});
    std::unique_ptr<MidiOutputPort> waiting = sound.open(BuiltinSynthName);
    QVERIFY(waiting);
    sound.loadInBackground();
    QCOMPARE(sound.names(), std::vector<std::string>{BuiltinSynthName});
    waiting->send({0x90, 0x3C, 0x7F});
    waiting->setVolume({1, 1});
    QVERIFY(waiting->ready());
    QVERIFY(!sound.open(BuiltinSynthName));
    QVERIFY(!sound.open("Port B"));
    QVERIFY(sound.inputs().names().empty());
    QVERIFY(!sound.inputs().open("Keys", [](ShortMessage) {}));
    QVERIFY(log.entries.isEmpty());
  }
};

QTEST_APPLESS_MAIN(ModuleSoundTest)
#include "test_module_sound.moc"
