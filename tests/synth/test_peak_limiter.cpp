/*
 * Feeds a limiter stereo sines, which it changes in place, and measures the peaks left. Each test
 * builds its own limiter, so no state passes between tests. Only the last calls one twice, to see
 * what a loud passage leaves behind.
 */
#include "synth/peak_limiter.h"

#include <QTest>
#include <cmath>
#include <vector>

using namespace sonvirel;

namespace {

std::vector<float> sine(float amplitude, int frames) {
  std::vector<float> s(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
    s[static_cast<std::size_t>(i)] = amplitude * static_cast<float>(std::sin(i * 0.0576));
  return s;
}

float peakOf(const std::vector<float>& s, std::size_t from = 0) {
  float p = 0;
  for (std::size_t i = from; i < s.size(); ++i)
    p = std::max(p, std::fabs(s[i]));
  return p;
}

} // namespace

class PeakLimiterTest : public QObject {
  Q_OBJECT

private slots:
  void quietPlayingPassesUntouched() {
    PeakLimiter limiter(48000);
    std::vector<float> left = sine(0.85f, 4800), right = sine(-0.5f, 4800);
    const std::vector<float> l0 = left, r0 = right;
    limiter.apply(left.data(), right.data(), 4800);
    QCOMPARE(left, l0);
    QCOMPARE(right, r0);
  }

  void loudPeaksAreHeldBelowTheThresholdOnBothChannels() {
    PeakLimiter limiter(48000);
    std::vector<float> left = sine(3.0f, 9600), right = sine(0.3f, 9600);
    limiter.apply(left.data(), right.data(), 9600);
    QVERIFY(peakOf(left) <= PeakLimiter::Threshold + 1e-5f); // float rounding
    // Linked: the quiet channel is turned down by the same factor, keeping the balance.
    QVERIFY(std::fabs(peakOf(right, 4800) * 10 - peakOf(left, 4800)) < 0.01f);
  }

  void theLevelComesBackAfterALoudPassage() {
    PeakLimiter limiter(48000);
    std::vector<float> loud = sine(3.0f, 4800), quietL = sine(0.5f, 96000);
    std::vector<float> loudR = loud, quietR = quietL;
    limiter.apply(loud.data(), loudR.data(), 4800);
    // Must be the same limiter, still turned down from the loud call; the check leaves it 48000
    // frames, one second, to recover.
    limiter.apply(quietL.data(), quietR.data(), 96000);
    QVERIFY(peakOf(quietL, 48000) > 0.49f);
  }
};

QTEST_APPLESS_MAIN(PeakLimiterTest)
#include "test_peak_limiter.moc"
