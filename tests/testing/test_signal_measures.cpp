// The pitch measure the synthesizer's tuning test relies on, on tones made here.
#include "signal_measures.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace sonvirel;

namespace {

constexpr double Rate = 48000.0;

// 0.7 s of a tone: partial k (from 1) at k times the fundamental with amplitudes[k - 1].
std::vector<float> tone(double fundamental, const QList<double>& amplitudes) {
  std::vector<float> samples(std::size_t(0.7 * Rate));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    double value = 0;
    for (qsizetype k = 0; k < amplitudes.size(); ++k)
      value += amplitudes[k] *
               std::sin(2 * std::numbers::pi * fundamental * double(k + 1) * double(i) / Rate);
    samples[i] = float(value);
  }
  return samples;
}

} // namespace

class SignalMeasuresTest : public QObject {
  Q_OBJECT

private slots:
  void findsTheFundamental_data() {
    QTest::addColumn<double>("fundamental");
    QTest::addColumn<QList<double>>("amplitudes");
    QTest::newRow("pure A4") << 440.0 << QList<double>{1.0};
    QTest::newRow("bright C3") << 130.81 << QList<double>{1.0, 0.6, 0.3, 0.2};
    // As FluidR3's piano plays C3: the second harmonic four times the first.
    QTest::newRow("C3 loudest an octave up") << 130.81 << QList<double>{0.25, 1.0, 0.4};
    QTest::newRow("C2 loudest at the third") << 65.41 << QList<double>{0.2, 0.5, 1.0, 0.3};
    QTest::newRow("C2 loudest at the fourth") << 65.41 << QList<double>{0.15, 0.3, 0.3, 1.0};
    QTest::newRow("high C7") << 2093.0 << QList<double>{1.0, 0.1};
  }
  void findsTheFundamental() {
    QFETCH(double, fundamental);
    QFETCH(QList<double>, amplitudes);
    const double found = test::fundamentalFrequency(tone(fundamental, amplitudes), Rate);
    QVERIFY2(std::fabs(found - fundamental) <= 0.005 * fundamental,
             qPrintable(QString("%1 Hz instead of %2 Hz").arg(found).arg(fundamental)));
  }

  // A faint hum below a clear tone is not taken for its pitch.
  void ignoresWeakComponentsBelow() {
    std::vector<float> samples = tone(440.0, {1.0, 0.3});
    const std::vector<float> hum = tone(220.0, {0.05});
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] += hum[i];
    const double found = test::fundamentalFrequency(samples, Rate);
    QVERIFY2(std::fabs(found - 440.0) <= 2.2, qPrintable(QString::number(found)));
  }

  void silenceHasNoPitchToCrashOn() {
    QCOMPARE(test::fundamentalFrequency(std::vector<float>(4096, 0.0f), Rate) >= 0, true);
    QCOMPARE(test::fundamentalFrequency({}, Rate), 0.0);
  }
};

QTEST_APPLESS_MAIN(SignalMeasuresTest)
#include "test_signal_measures.moc"
