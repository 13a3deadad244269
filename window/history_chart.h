#pragma once

#include "lesson/lesson_history.h"

#include <QWidget>
#include <vector>

namespace sonvirel {

// The share right at the first try day by day, a solid line with a dot a day over
// 0..100 % (left axis), and the tempo, a dashed line over 0..200 % (right axis). Drawn
// with QPainter at the screen's resolution, so it stays crisp at any scale. It takes
// the focus: Left and Right pick a day, whose figures it reads out, and a screen reader
// reads every day in its description.
class HistoryChart final : public QWidget {
  Q_OBJECT
public:
  explicit HistoryChart(QWidget* parent = nullptr);

  void showDays(std::vector<HistoryDay> days);
  // The day picked with the arrows; the last at first.
  int pickedDay() const { return picked_; }
  // "5.1.: 60 % richtig beim ersten Versuch, Tempo 70 %, 2 Übungen".
  static QString dayText(const HistoryDay& day);

  QSize sizeHint() const override { return {560, 260}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void pick(int day);

  std::vector<HistoryDay> days_;
  int picked_ = -1;
};

} // namespace sonvirel
