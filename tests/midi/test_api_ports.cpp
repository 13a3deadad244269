// The system's MIDI ports come from the ALSA sequencer and from JACK alike: a keyboard
// on either must be listed and found by the name the user picked.
#include "midi/api_ports.h"

#include <QTest>

#include <map>

using namespace sonvirel;

namespace {

constexpr RtMidi::Api Alsa = RtMidi::LINUX_ALSA, Jack = RtMidi::UNIX_JACK;

// What each API lists at the moment; an API missing here is not there.
std::map<RtMidi::Api, std::vector<std::string>> listed;

struct FakeClient {
  std::vector<std::string> names;
  unsigned getPortCount() const { return static_cast<unsigned>(names.size()); }
  std::string getPortName(unsigned i) const { return names.at(i); }
};

std::unique_ptr<FakeClient> connectFake(RtMidi::Api api) {
  const auto it = listed.find(api);
  return it == listed.end() ? nullptr : std::make_unique<FakeClient>(FakeClient{it->second});
}

QString shown(const std::optional<ApiPort>& port) {
  if (!port)
    return "-";
  return QString("%1 %2").arg(port->api == Alsa ? "alsa" : "jack").arg(port->index);
}

const std::vector<ApiPortNames> BothApis = {
    {Alsa,
     {"Midi Through:Midi Through Port-0 14:0", "USB Piano:USB Piano MIDI 1 20:0",
      "USB Piano:USB Piano MIDI 1 20:0"}},
    {Jack, {"keys:out", "USB Piano:USB Piano MIDI 1 20:0"}}};

} // namespace

class ApiPortsTest : public QObject {
  Q_OBJECT

private slots:
  void joinsTheSequencersPortsThenJacks() {
    QCOMPARE(joinedNames(BothApis),
             (std::vector<std::string>{"Midi Through:Midi Through Port-0 14:0",
                                       "USB Piano:USB Piano MIDI 1 20:0",
                                       "USB Piano:USB Piano MIDI 1 20:0", "keys:out",
                                       "USB Piano:USB Piano MIDI 1 20:0"}));
    QCOMPARE(joinedNames({{Jack, {"keys:out"}}}), std::vector<std::string>{"keys:out"});
    QVERIFY(joinedNames({}).empty());
  }

  void findsAPortOnItsApi_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("found");
    QTest::newRow("a JACK port after the sequencer's") << "keys:out" << 3 << "jack 0";
    QTest::newRow("a sequencer port") << "Midi Through:Midi Through Port-0 14:0" << 0 << "alsa 0";
    QTest::newRow("the second of a repeated name")
        << "USB Piano:USB Piano MIDI 1 20:0" << 2 << "alsa 2";
    QTest::newRow("the same name on JACK") << "USB Piano:USB Piano MIDI 1 20:0" << 4 << "jack 1";
    QTest::newRow("moved since it was listed: the first of its name")
        << "keys:out" << 0 << "jack 0";
    QTest::newRow("an index past the end") << "USB Piano:USB Piano MIDI 1 20:0" << 99 << "alsa 1";
    QTest::newRow("gone") << "Old Synth:out" << 0 << "-";
  }
  void findsAPortOnItsApi() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, found);
    QCOMPARE(shown(findApiPort(BothApis, name.toStdString(), std::size_t(index))), found);
  }

  // The list is read again when a port is opened: a client on the port's own API, at
  // the index the port has there now, or nothing once it has gone.
  void opensOnThePortsApiAsItIsNow() {
    listed = {{Jack, {"keys:out"}}};
    ApiListers<FakeClient> onlyJack(connectFake);
    QVERIFY(!onlyJack.empty());
    QCOMPARE(joinedNames(onlyJack.read()), std::vector<std::string>{"keys:out"});

    listed = {{Alsa, {"Midi Through:Midi Through Port-0 14:0"}}, {Jack, {"a:out", "keys:out"}}};
    ApiListers<FakeClient> both(connectFake);
    auto found = both.clientFor("keys:out", 2);
    QVERIFY(found);
    QCOMPARE(found->first->names, (std::vector<std::string>{"a:out", "keys:out"}));
    QCOMPARE(found->second, 1u);

    listed[Jack] = {"keys:out"}; // a:out went away
    found = both.clientFor("keys:out", 2);
    QVERIFY(found);
    QCOMPARE(found->second, 0u);

    listed[Jack] = {};
    QVERIFY(!both.clientFor("keys:out", 1));
  }

  void noApiNoPorts() {
    listed.clear();
    ApiListers<FakeClient> none(connectFake);
    QVERIFY(none.empty());
    QVERIFY(none.read().empty());
    QVERIFY(!none.clientFor("keys:out", 0));
  }
};

QTEST_GUILESS_MAIN(ApiPortsTest)
#include "test_api_ports.moc"
