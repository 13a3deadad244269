#include "window/main_window.h"

#include "core/sound_core.h"
#include "platform/application.h"
#include "platform/stack_room.h"
#include "player/melodies.h"
#include "player/practice_result.h"
#include "window/assistance.h"
#include "window/computer_keyboard_input.h"
#include "window/keyboard_panel.h"
#include "window/staff_view.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/number_stepper.h"
#include "window/toolkit/popup_menu.h"
#include "window/toolkit/radio_group.h"
#include "window/toolkit/track_bar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace sonvirel {

MainWindow::MainWindow(SoundCore& core, ErrorReporter& errors) : core_(core), errors_(errors) {
  // Learns where this thread's stack ends now rather than at the first key, where
  // reading it from /proc took half a millisecond.
  stackHasRoomForNesting();
  buildLayout();
  addAssistance(*this);
  // After the popup menu, whose shortcuts keep their keys.
  new ComputerKeyboardInput(*this, core_);
  core_.showOn(this);
  guarded(errors_, [this] { onCreated(); });
}

MainWindow::~MainWindow() {
  hide();
  guarded(errors_, [this] { onDestroying(); });
  core_.showOn(nullptr);
}

void MainWindow::onCreated() {
  deviceList_->clear();
  deviceList_->setEditText(QString());
  for (const std::string& name : core_.deviceNames())
    deviceList_->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  deviceList_->setCurrentIndex(deviceList_->count() > 0 ? 0 : -1);
  core_.start();
  core_.chooseMelody(FirstMelody);
  melodyList_->setItemIndex(core_.melody());
}

void MainWindow::onFirstActivation() {
  core_.sendInitialVolumes();
  staffView_->prepare();
}

void MainWindow::onDestroying() { core_.end(); }

bool MainWindow::mayNest() {
  if (stackHasRoomForNesting())
    return true;
  reportInputDroppedForStack();
  return false;
}

void MainWindow::onKeyPressed(NoteNumber note) {
  if (mayNest())
    core_.playKey(note);
}

void MainWindow::onStaffClicked(NoteNumber note) {
  if (mayNest())
    core_.playStaffNote(note);
}

void MainWindow::onToneButtonClicked() {
  // The position, not the edit's text, which may carry a thousands separator.
  if (mayNest())
    core_.playTone(frequencyStepper_->position());
}

void MainWindow::onPlayStopClicked() {
  // A stop request nests nothing and is always taken.
  if (!core_.playbackActive() && !mayNest())
    return;
  core_.playOrStopMelody();
}

void MainWindow::onCloseChosen() { close(); }

bool MainWindow::event(QEvent* event) {
  // Runs once: the help window, or any other, may take the focus and give it back. On
  // Wayland a window cannot take the focus, and a compositor may never give it to a new
  // one: there the window is as good as active once it is shown.
  const bool firstActive =
      event->type() == QEvent::WindowActivate ||
      (event->type() == QEvent::Show && QGuiApplication::platformName().startsWith("wayland"));
  if (firstActive && !activated_) {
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

void MainWindow::showNextKey(NoteNumber note, bool next) { keyboard_->showNextKey(note, next); }
void MainWindow::showPracticeResult(const PracticeResult& result) {
  keyboard_->showReadoutLine(QString::fromStdString(practiceResultText(result)));
}

void MainWindow::showPlaying(bool playing) {
  playStopButton_->setText(playing ? "Stop" : "Melodie spielen");
  toneButton_->setEnabled(!playing);
  if (!playing && openAfterPlayback_) {
    openAfterPlayback_ = false;
    QMetaObject::invokeMethod(
        this, [this] { guarded(errors_, [this] { onOpenChosen(); }); }, Qt::QueuedConnection);
  }
}

} // namespace sonvirel
