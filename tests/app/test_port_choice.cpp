// Which port --output or --input names, or why none: every form in one table.
#include "app/port_choice.h"

#include <QTest>

using namespace sonvirel;

class PortChoiceTest : public QObject {
  Q_OBJECT

private slots:
  void findPort_data() {
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<int>("device"); // -1: refused
    QTest::addColumn<QString>("problem");
    QTest::newRow("number 0") << "0" << 0 << "";
    QTest::newRow("number 3") << "3" << 3 << "";
    QTest::newRow("leading zero") << "02" << 2 << "";
    QTest::newRow("number past the end") << "5" << -1 << "no MIDI output 5; there are 5";
    QTest::newRow("huge number") << "99999999999999999999" << -1 << "no MIDI output 9999";
    QTest::newRow("part of a name") << "sink" << 3 << "";
    QTest::newRow("another case") << "MIDI THROUGH" << 1 << "";
    QTest::newRow("the built-in synthesizer by name") << "gm synth" << 0 << "";
    QTest::newRow("a whole name beats parts") << "keys:in" << 2 << "";
    QTest::newRow("no match") << "piano" << -1 << "no MIDI output's name contains 'piano'";
    QTest::newRow("ambiguous") << "in" << -1
                               << "'in' fits several MIDI outputs (1: Midi Through:in, 2: keys:in, "
                                  "3: probe-sink:input, 4: keys:input 2)";
    QTest::newRow("empty") << "" << -1 << "no MIDI output named ''";
    QTest::newRow("negative") << "-1" << -1 << "no MIDI output's name contains '-1'";
  }
  void findPort() {
    QFETCH(QString, wanted);
    QFETCH(int, device);
    QFETCH(QString, problem);
    const std::vector<std::string> names{"Sonvirel GM Synthesizer", "Midi Through:in", "keys:in",
                                         "probe-sink:input", "keys:input 2"};
    const auto found = sonvirel::findPort(names, wanted.toStdString(), "MIDI output");
    if (device >= 0) {
      QVERIFY(std::holds_alternative<unsigned>(found));
      QCOMPARE(std::get<unsigned>(found), unsigned(device));
    } else {
      QVERIFY(std::holds_alternative<std::string>(found));
      const QString said = QString::fromStdString(std::get<std::string>(found));
      QVERIFY2(said.startsWith(problem), qPrintable(said));
      QVERIFY2(!said.contains('\n'), qPrintable(said));
    }
  }

  // The same rules for the inputs, which the reasons call inputs.
  void inputsAreSpokenOfAsInputs() {
    const std::vector<std::string> inputs{"Midi Through:out", "Stage piano:out"};
    QCOMPARE(std::get<unsigned>(sonvirel::findPort(inputs, "PIANO", "MIDI input")), 1u);
    QCOMPARE(QString::fromStdString(
                 std::get<std::string>(sonvirel::findPort(inputs, "out", "MIDI input"))),
             QString("'out' fits several MIDI inputs (0: Midi Through:out, 1: Stage piano:out); "
                     "give its number or more of its name"));
  }
};

QTEST_GUILESS_MAIN(PortChoiceTest)
#include "test_port_choice.moc"
