#pragma once

#include "player/practice_choice.h"

#include <QPushButton>
#include <functional>
#include <optional>

namespace sonvirel {

// The passage a pass offers to practise next, as a button at the top left of the
// keyboard: "Takte 7–8 üben?". A click, or F4, hands it to practise; hidden until a
// pass ends with mistakes, and again once taken.
class LessonOffer final : public QPushButton {
  Q_OBJECT
public:
  static constexpr Qt::Key Key = Qt::Key_F4;

  LessonOffer(QWidget& keyboardPanel, std::function<void(PracticeChoice::BarRange)> practise);

  // Shows the passage, or hides the button for none.
  void offer(const std::optional<PracticeChoice::BarRange>& passage);

private:
  std::optional<PracticeChoice::BarRange> passage_;
};

} // namespace sonvirel
