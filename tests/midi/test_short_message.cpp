#include "midi/short_message.h"

#include <QTest>

using namespace sonvirel;

class ShortMessageTest : public QObject {
  Q_OBJECT

private slots:
  void sizes_data() {
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<int>("length");
    QTest::newRow("note on") << QList<int>{0x90, 0x3C, 0x7F} << 3;
    QTest::newRow("note on, channel 16") << QList<int>{0x9F, 0x45, 0x40} << 3;
    QTest::newRow("note off") << QList<int>{0x80, 0x3C, 0x00} << 3;
    QTest::newRow("program change") << QList<int>{0xC0, 0x13, 0x00} << 2;
    QTest::newRow("channel pressure") << QList<int>{0xD3, 0x40, 0x00} << 2;
    QTest::newRow("controller") << QList<int>{0xB0, 0x0A, 0x64} << 3;
    QTest::newRow("pitch bend") << QList<int>{0xE0, 0x00, 0x40} << 3;
    QTest::newRow("song position") << QList<int>{0xF2, 0x02, 0x01} << 3;
    QTest::newRow("song select") << QList<int>{0xF3, 0x03, 0x00} << 2;
    QTest::newRow("clock") << QList<int>{0xF8, 0x00, 0x00} << 1;
    QTest::newRow("system exclusive") << QList<int>{0xF0, 0x00, 0x00} << 0;
    QTest::newRow("data byte first") << QList<int>{0x3C, 0x7F, 0x00} << 0;
  }
  void sizes() {
    QFETCH(QList<int>, bytes);
    QFETCH(int, length);
    const ShortMessage message{static_cast<std::uint8_t>(bytes[0]),
                               static_cast<std::uint8_t>(bytes[1]),
                               static_cast<std::uint8_t>(bytes[2])};
    QCOMPARE(message.length(), length);
  }
};

QTEST_APPLESS_MAIN(ShortMessageTest)
#include "test_short_message.moc"
