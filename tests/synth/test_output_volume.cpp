#include "synth/output_volume.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace sonvirel;

namespace {

constexpr double Rate = 48000;

// The tables write a volume as one word: left in the low 16 bits, right in the high.
StereoVolume words(quint32 packed) {
  return {static_cast<std::uint16_t>(packed & 0xFFFF), static_cast<std::uint16_t>(packed >> 16)};
}

// Runs a constant full-scale signal through the volume in blocks the size a
// driver uses, so the output is the gain itself, sample by sample.
std::vector<float> gains(OutputVolume& volume, int frames, bool right) {
  std::vector<float> left(std::size_t(frames), 1.0f), other(std::size_t(frames), 1.0f);
  for (int at = 0; at < frames; at += 64)
    volume.apply(left.data() + at, other.data() + at, std::min(64, frames - at));
  return right ? other : left;
}

} // namespace

class OutputVolumeTest : public QObject {
  Q_OBJECT

private slots:
  void changesWithoutClicks_data() {
    QTest::addColumn<quint32>("from");
    QTest::addColumn<QList<quint32>>("calls");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::newRow("full to silent") << 0xFFFFFFFFu << QList<quint32>{0} << 0.0 << 0.0;
    QTest::newRow("silent to full") << 0u << QList<quint32>{0xFFFFFFFF} << 1.0 << 1.0;
    QTest::newRow("half") << 0xFFFFFFFFu << QList<quint32>{0x80008000} << 32768 / 65535.0
                          << 32768 / 65535.0;
    QTest::newRow("left word is the left channel")
        << 0xFFFFFFFFu << QList<quint32>{0x0000FFFF} << 1.0 << 0.0;
    QTest::newRow("right word is the right channel")
        << 0xFFFFFFFFu << QList<quint32>{0xFFFF0000} << 0.0 << 1.0;
    QTest::newRow("last call wins") << 0xFFFFFFFFu << QList<quint32>{0x0000FFFF, 0x4000C000}
                                    << 0xC000 / 65535.0 << 0x4000 / 65535.0;
  }
  void changesWithoutClicks() {
    QFETCH(quint32, from);
    QFETCH(QList<quint32>, calls);
    QFETCH(double, left);
    QFETCH(double, right);
    for (bool isRight : {false, true}) {
      OutputVolume volume(Rate);
      volume.set(words(from));
      const float before = gains(volume, int(Rate * 0.01), isRight).back();
      for (quint32 word : calls)
        volume.set(words(word));
      const std::vector<float> after = gains(volume, int(Rate * 0.02), isRight);
      const double target = isRight ? right : left;

      // Never more than a quarter of full scale per millisecond: no click...
      const float maxStep = float(1.0 / (0.004 * Rate));
      float previous = before;
      for (std::size_t i = 0; i < after.size(); ++i) {
        QVERIFY2(std::fabs(after[i] - previous) <= maxStep + 1e-6f,
                 qPrintable(QString("jump at sample %1").arg(i)));
        previous = after[i];
      }
      // ...yet there within 6 ms, and held.
      for (std::size_t i = std::size_t(0.006 * Rate); i < after.size(); ++i)
        QCOMPARE(after[i], float(target));
    }
  }
};

QTEST_APPLESS_MAIN(OutputVolumeTest)
#include "test_output_volume.moc"
