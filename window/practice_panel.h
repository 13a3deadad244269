#pragma once

#include "window/practice_subject.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace sonvirel {

class PracticeMemory;

// "Üben": how the pupil practises the chosen piece (tempo, a loop of bars, count-in,
// metronome, the way of playing along, the pupil's part, the pupil's name), a window of
// its own beside the main window that leaves the main window usable. "Übernehmen" (or
// Enter) hands the choice to the subject: a refused one is reported in a German message
// box and the choice in effect stays, shown again; a taken one is remembered for the
// piece. Esc, or "Schließen", closes it; the window stays for the next time.
class PracticePanel final : public QWidget {
  Q_OBJECT
public:
  // Shows the owner's panel, made the first time, with the piece and the choice in
  // effect; later calls show and raise the same one.
  static PracticePanel& showFor(QWidget& owner, PracticeSubject& subject,
                                const PracticeMemory& memory);
  // The owner's panel where it has been made, else null.
  static PracticePanel* of(QWidget& owner);

  // The subject's piece and choice, as they are now: after another piece is chosen.
  void showPiece();
  // The speed in effect: after the tone length changed.
  void showSpeed();
  // Whether it plays along: after "Mitspielen" in the menu.
  void showPlayingAlong();
  // The choice as the fields stand.
  PracticeChoice fieldsChoice() const;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  PracticePanel(QWidget& owner, PracticeSubject& subject, const PracticeMemory& memory);
  void build();
  void showChoice(const PracticeChoice& choice);
  void showLoopEnabled();
  void onApply();

  PracticeSubject& subject_;
  const PracticeMemory& memory_;
  PracticePiece piece_;

  QLabel* pieceLine_ = nullptr;
  QLineEdit* pupil_ = nullptr;
  QSpinBox* tempo_ = nullptr;
  QLabel* speed_ = nullptr;
  QCheckBox* loop_ = nullptr;
  QSpinBox* loopFrom_ = nullptr;
  QSpinBox* loopTo_ = nullptr;
  QCheckBox* countIn_ = nullptr;
  QCheckBox* metronome_ = nullptr;
  QGroupBox* playAlong_ = nullptr;
  QButtonGroup* way_ = nullptr;
  QComboBox* part_ = nullptr;
  QCheckBox* silentRest_ = nullptr;
  QPushButton* apply_ = nullptr;
};

// The choice remembered for the subject's piece put in effect, else the first choice
// with the pupil's name kept: when a piece is chosen. A remembered choice the subject
// refuses (the file changed since) is said on standard error and not used.
void recallPractice(PracticeSubject& subject, const PracticeMemory& memory);

} // namespace sonvirel
