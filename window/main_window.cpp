#include "window/main_window.h"

#include "core/sound_core.h"
#include "lesson/mistake_bars.h"
#include "platform/application.h"
#include "platform/stack_room.h"
#include "platform/window_activation.h"
#include "player/melodies.h"
#include "player/practice_result.h"
#include "window/history_window.h"
#include "window/keyboard_panel.h"
#include "window/lesson_offer.h"
#include "window/practice_panel.h"
#include "window/score_view.h"
#include "window/staff_view.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/number_stepper.h"
#include "window/toolkit/popup_menu.h"
#include "window/toolkit/track_bar.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace sonvirel {

MainWindow::MainWindow(SoundCore& core, ErrorReporter& errors, QString practiceFile)
    : core_(core), errors_(errors), practiceMemory_(std::move(practiceFile)) {
  // Now rather than at the first key.
  learnStackLimit();
  buildLayout();
  core_.showOn(this);
  guarded(errors_, [this] { onCreated(); });
}

MainWindow::~MainWindow() {
  hide();
  guarded(errors_, [this] { onDestroying(); });
  core_.showOn(nullptr);
}

void MainWindow::onCreated() {
  core_.start();
  core_.chooseMelody(FirstMelody);
  melodyList_->setItemIndex(core_.melody());
  onMelodyChosen();
}

void MainWindow::onFirstActivation() {
  core_.sendInitialVolumes();
  staffView_->prepare();
}

void MainWindow::onDestroying() { core_.end(); }

void MainWindow::onKeyPressed(NoteNumber note) {
  if (mayNestDeeper())
    core_.playKey(note);
}

void MainWindow::onStaffClicked(NoteNumber note) {
  if (mayNestDeeper())
    core_.playStaffNote(note);
}

void MainWindow::onToneButtonClicked() {
  // The position, not the edit's text, which may carry a thousands separator.
  if (mayNestDeeper())
    core_.playTone(frequencyStepper_->position());
}

void MainWindow::onPlayStopClicked() {
  // A stop request nests nothing and is always taken.
  if (!core_.playbackActive() && !mayNestDeeper())
    return;
  core_.playOrStopMelody();
}

void MainWindow::onCloseChosen() { close(); }

bool MainWindow::event(QEvent* event) {
  // Runs once: the help window, or any other, may take the focus and give it back.
  if (!activated_ && countsAsActivation(event->type(), QGuiApplication::platformName())) {
    activated_ = true;
    guarded(errors_, [this] { onFirstActivation(); });
    if (playAtActivation_) {
      playAtActivation_ = false;
      startPlaybackWhenReady();
    }
  }
  return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing only asks the application to end; the window stays until every running
  // handler has returned to the message loop.
  event->ignore();
  application::requestQuit();
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  popupMenu_->popup(event->globalPos());
}

void MainWindow::showVolume(int volume) { volumeBar_->showPosition(volume); }
void MainWindow::showBalance(int balance) { balanceBar_->showPosition(balance); }

void MainWindow::showKey(NoteNumber note, bool sounding) { keyboard_->showKey(note, sounding); }
void MainWindow::showStaffHead(NoteNumber note, bool sounding) {
  staffView_->showHead(note, sounding);
}
void MainWindow::showFrequency(std::int64_t hz) { keyboard_->showFrequency(hz); }

void MainWindow::showNextKey(NoteNumber note, bool next) {
  keyboard_->showNextKey(note, next);
  if (scoreView_->isVisible())
    scoreView_->showNextKey(note, next);
}
void MainWindow::showTune(const Tune& tune, std::optional<PracticeChoice::BarRange> loop) {
  scoreView_->showTune(tune);
  scoreView_->showLoop(loop ? std::optional(std::pair(loop->from, loop->to)) : std::nullopt);
}
void MainWindow::showTuneAt(double tuneMs) { scoreView_->showTuneAt(tuneMs); }
void MainWindow::showWrongKey(NoteNumber note) { scoreView_->showWrongKey(note); }
void MainWindow::showPracticeResult(const PracticeResult& result) {
  keyboard_->showReadoutLine(QString::fromStdString(lessonResultText(result)));
  lessonOffer_->offer(passageToPractise(mistakesByBar(result)));
  // The core keeps the pass once it is shown; an open history shows it then.
  if (HistoryWindow::shownOf(*this))
    QMetaObject::invokeMethod(
        this,
        [this] {
          guarded(errors_, [this] {
            if (HistoryWindow* history = HistoryWindow::shownOf(*this))
              history->showPiece(core_.chosenPiece());
          });
        },
        Qt::QueuedConnection);
}

void MainWindow::showLessonProblem(const std::string& problem) {
  std::fputs(("Sonvirel: " + problem + "\n").c_str(), stderr);
  if (lessonProblemShown_)
    return;
  lessonProblemShown_ = true;
  // Beside the window, which goes on as it is.
  auto* box = new QMessageBox(QMessageBox::Warning, "Sonvirel", QString::fromStdString(problem),
                              QMessageBox::Ok, this);
  box->setObjectName("lessonProblem");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void MainWindow::onPassageChosen(const PracticeChoice::BarRange& passage) {
  if (core_.playbackActive())
    return;
  PracticeChoice choice = core_.practiceChoice();
  choice.loop = passage;
  if (const std::optional<PracticeRefusal> refusal = core_.choosePractice(choice)) {
    QMessageBox::warning(this, "Sonvirel", QString::fromStdString(refusal->german));
    return;
  }
  playAlong(true);
  if (PracticePanel* panel = PracticePanel::of(*this)) {
    panel->showPiece();
    panel->showPlayingAlong();
  }
  onPlayStopClicked();
}

void MainWindow::showPlaying(bool playing) {
  playStopButton_->setText(playing ? "Stop" : "Melodie spielen");
  toneButton_->setEnabled(!playing);
  if (!playing)
    scoreView_->end();
  if (!playing && openAfterPlayback_) {
    openAfterPlayback_ = false;
    QMetaObject::invokeMethod(
        this, [this] { guarded(errors_, [this] { onOpenChosen(); }); }, Qt::QueuedConnection);
  }
}

} // namespace sonvirel
