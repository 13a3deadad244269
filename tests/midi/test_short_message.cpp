#include "sound/midi/short_message.h"

#include <QTest>

using namespace sonvirel;

class ShortMessageTest : public QObject {
  Q_OBJECT

private slots:
  void unpacksAndSizes_data() {
    QTest::addColumn<quint32>("packed");
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<int>("length");
    QTest::newRow("note on") << 0x007F3C90u << QList<int>{0x90, 0x3C, 0x7F} << 3;
    QTest::newRow("note off, channel 16") << 0x0040459Fu << QList<int>{0x9F, 0x45, 0x40} << 3;
    QTest::newRow("note off") << 0x00003C80u << QList<int>{0x80, 0x3C, 0x00} << 3;
    QTest::newRow("top byte ignored") << 0xFF7F3C90u << QList<int>{0x90, 0x3C, 0x7F} << 3;
    QTest::newRow("program change") << 0x000013C0u << QList<int>{0xC0, 0x13, 0x00} << 2;
    QTest::newRow("channel pressure") << 0x000040D3u << QList<int>{0xD3, 0x40, 0x00} << 2;
    QTest::newRow("controller") << 0x00640AB0u << QList<int>{0xB0, 0x0A, 0x64} << 3;
    QTest::newRow("pitch bend") << 0x004000E0u << QList<int>{0xE0, 0x00, 0x40} << 3;
    QTest::newRow("song position") << 0x000102F2u << QList<int>{0xF2, 0x02, 0x01} << 3;
    QTest::newRow("song select") << 0x000003F3u << QList<int>{0xF3, 0x03, 0x00} << 2;
    QTest::newRow("clock") << 0x000000F8u << QList<int>{0xF8, 0x00, 0x00} << 1;
    QTest::newRow("system exclusive") << 0x000000F0u << QList<int>{0xF0, 0x00, 0x00} << 0;
    QTest::newRow("data byte first") << 0x00007F3Cu << QList<int>{0x3C, 0x7F, 0x00} << 0;
  }
  void unpacksAndSizes() {
    QFETCH(quint32, packed);
    QFETCH(QList<int>, bytes);
    QFETCH(int, length);
    const ShortMessage message = ShortMessage::unpack(packed);
    QCOMPARE((QList<int>{message.status, message.data1, message.data2}), bytes);
    QCOMPARE(message.length(), length);
  }
};

QTEST_APPLESS_MAIN(ShortMessageTest)
#include "test_short_message.moc"
