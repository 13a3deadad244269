#pragma once

#include "lesson/lesson_pass.h"
#include "lesson/lesson_record.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;

namespace sonvirel {

class HistoryChart;

// "Übungsverlauf": the chosen piece's passes from the lesson record, of one pupil or
// all: a chart of the share right at the first try over the days with the tempo, and
// the bars that most often go wrong. A window of its own beside the main window; Esc,
// or "Schließen", closes it. Lines of the record that cannot be read are said once.
class HistoryWindow final : public QWidget {
  Q_OBJECT
public:
  static constexpr std::size_t TroubleBarsShown = 5;

  // Shows the owner's history window, made the first time, for the piece, read afresh
  // from the record.
  static HistoryWindow& showFor(QWidget& owner, const LessonRecord& record,
                                const PieceIdentity& piece);

  // The owner's history window where it is shown, else null.
  static HistoryWindow* shownOf(QWidget& owner);
  // Reads the record afresh for the piece, as it stands: after a pass was kept.
  void showPiece(const PieceIdentity& piece) { readRecord(piece); }

  HistoryChart* chart() const { return chart_; }

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  HistoryWindow(QWidget& owner, const LessonRecord& record);
  void readRecord(const PieceIdentity& piece);
  void showPupil();

  const LessonRecord& record_;
  std::vector<LessonPass> passes_; // the piece's, every pupil's
  bool unreadableSaid_ = false;

  QLabel* pieceLine_ = nullptr;
  QComboBox* pupil_ = nullptr;
  HistoryChart* chart_ = nullptr;
  QListWidget* troubleBars_ = nullptr;
  QLabel* note_ = nullptr;
};

} // namespace sonvirel
