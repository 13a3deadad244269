#pragma once

#include "notation/score.h"
#include "notation/tune.h"

#include <QTimer>
#include <QWidget>
#include <bitset>
#include <optional>
#include <vector>

class QPainter;

namespace sonvirel {

class ScoreGlyphs;

// The piece on the grand staff while it plays: the bar where the tune stands first, the
// next bars after it; the pupil's next notes amber, as their keys; a wrong key for a
// moment as a grey head where it lies; the loop's bars marked. Drawn as vectors at any
// scale. Its accessible name says the next note and its bar: "Takt 5: E5".
class ScoreView final : public QWidget {
  Q_OBJECT
public:
  ScoreView(QWidget* parent, QRect geometry);
  ~ScoreView() override;

  // A new piece, from its start; the view shows it.
  void showTune(const Tune& tune);
  void showTuneAt(double tuneMs);
  void showNextKey(NoteNumber note, bool next);
  void showWrongKey(NoteNumber note);
  // Bars as printed, both included; none: no loop.
  void showLoop(std::optional<std::pair<int, int>> bars);
  // The chromatic picture again.
  void end();

  const Score& score() const { return score_; }
  // The bar shown first: the one where the tune stands.
  std::size_t currentBar() const { return current_; }
  // The tune's notes drawn amber.
  std::vector<std::uint32_t> markedNotes() const { return marked_; }

  static constexpr QRgb NextColour = qRgb(255, 184, 0);
  static constexpr QRgb WrongColour = qRgb(150, 150, 150);
  static constexpr int WrongShownMs = 700;

  // Draws the view as it is into painter, at the view's own size: the screen's paint, and
  // the benchmark's.
  void drawInto(QPainter& painter) const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void findMarked();
  void sayNext();

  Tune tune_;
  Hands hands_;
  Score score_;
  std::vector<std::uint32_t> barOfNote_; // the bar each of the tune's notes starts in
  double positionMs_ = 0;
  std::size_t current_ = 0;
  std::bitset<128> nextKeys_;
  std::vector<std::uint32_t> marked_;
  std::optional<NoteNumber> wrongKey_;
  QTimer wrongTimer_;
  std::optional<std::pair<int, int>> loop_;
  std::unique_ptr<ScoreGlyphs> glyphs_;
};

} // namespace sonvirel
