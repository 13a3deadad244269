// What a MIDI keyboard's messages become: channel messages on channel 1, everything
// else nothing, whatever order the bytes come in.
#include "midi/midi_input_filter.h"

#include <QTest>

using namespace sonvirel;

namespace {

using Bytes = QList<int>;

QString shown(const std::optional<ShortMessage>& message) {
  if (!message)
    return "-";
  return QString("%1 %2 %3")
      .arg(message->status, 2, 16, QChar('0'))
      .arg(message->data1, 2, 16, QChar('0'))
      .arg(message->data2, 2, 16, QChar('0'))
      .toUpper();
}

} // namespace

class MidiInputFilterTest : public QObject {
  Q_OBJECT

private slots:
  // Each row is a sequence of messages as they arrive, and what each gives.
  void filtersAStream_data() {
    QTest::addColumn<QList<Bytes>>("messages");
    QTest::addColumn<QStringList>("taken");
    QTest::newRow("note on and off")
        << QList<Bytes>{{0x90, 60, 100}, {0x80, 60, 0}} << QStringList{"90 3C 64", "80 3C 00"};
    QTest::newRow("other channels play on channel 1")
        << QList<Bytes>{{0x93, 60, 100}, {0x8F, 60, 0}, {0xB5, 64, 127}}
        << QStringList{"90 3C 64", "80 3C 00", "B0 40 7F"};
    QTest::newRow("sustain pedal, pitch bend, program, pressure")
        << QList<Bytes>{{0xB0, 64, 127}, {0xE0, 0, 64}, {0xC0, 5}, {0xD0, 30}}
        << QStringList{"B0 40 7F", "E0 00 40", "C0 05 00", "D0 1E 00"};
    QTest::newRow("running status") << QList<Bytes>{{0x90, 60, 100}, {62, 100}, {60, 0}}
                                    << QStringList{"90 3C 64", "90 3E 64", "90 3C 00"};
    QTest::newRow("realtime between keeps the running status")
        << QList<Bytes>{{0x90, 60, 100}, {0xF8}, {0xFE}, {62, 100}}
        << QStringList{"90 3C 64", "-", "-", "90 3E 64"};
    QTest::newRow("system messages end it")
        << QList<Bytes>{{0x90, 60, 100}, {0xF0, 0x7E, 0x7F, 0xF7}, {62, 100}, {0xF2, 1, 2}, {64, 1}}
        << QStringList{"90 3C 64", "-", "-", "-", "-"};
    QTest::newRow("data before any status")
        << QList<Bytes>{{60, 100}, {0x90, 61, 1}} << QStringList{"-", "90 3D 01"};
    QTest::newRow("cut short, empty, stray status")
        << QList<Bytes>{{0x90, 60}, {}, {0x90}, {0xC0}} << QStringList{"-", "-", "-", "-"};
    QTest::newRow("a data byte of 128 or more")
        << QList<Bytes>{{0x90, 0x80, 100}, {0x90, 60, 0xFF}} << QStringList{"-", "-"};
    QTest::newRow("extra bytes are ignored")
        << QList<Bytes>{{0x90, 60, 100, 7, 7}} << QStringList{"90 3C 64"};
  }
  void filtersAStream() {
    QFETCH(QList<Bytes>, messages);
    QFETCH(QStringList, taken);
    MidiInputFilter filter;
    QStringList got;
    for (const Bytes& message : messages) {
      std::vector<std::uint8_t> bytes;
      for (int b : message)
        bytes.push_back(static_cast<std::uint8_t>(b));
      got << shown(filter.take(bytes));
    }
    QCOMPARE(got, taken);
  }
};

QTEST_APPLESS_MAIN(MidiInputFilterTest)
#include "test_midi_input_filter.moc"
