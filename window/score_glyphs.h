#pragma once

#include <QPainterPath>
#include <QRawFont>
#include <QRectF>

namespace sonvirel {

// The music symbols the score takes from a font: the clefs, the accidentals and the
// rests of FreeSerif's musical symbols (fonts-freefont-ttf), the font the chromatic
// picture's clefs come from, so that both staves look alike. Each is an outline, fitted
// into the box it is drawn in, so it is crisp at every scale. Without the font each is
// empty and the score is drawn without it.
class ScoreGlyphs {
public:
  ScoreGlyphs();
  // The symbol's outline scaled, its proportions kept, to box's height, its left edge
  // and its vertical middle at box's.
  QPainterPath fitted(char32_t symbol, const QRectF& box) const;
  bool available() const { return font_.isValid(); }

  static constexpr char32_t TrebleClef = U'\U0001D11E';
  static constexpr char32_t BassClef = U'\U0001D122';
  static constexpr char32_t Sharp = U'\u266F';
  static constexpr char32_t Flat = U'\u266D';
  static constexpr char32_t Natural = U'\u266E';
  static constexpr char32_t QuarterRest = U'\U0001D13D';
  static constexpr char32_t EighthRest = U'\U0001D13E';
  static constexpr char32_t SixteenthRest = U'\U0001D13F';

private:
  QRawFont font_;
};

} // namespace sonvirel
