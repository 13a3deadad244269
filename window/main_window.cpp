#include "window/main_window.h"

#include "platform/application.h"
#include "platform/error_box.h"
#include "platform/stack_room.h"
#include "window/assistance.h"
#include "window/keyboard_panel.h"
#include "window/staff_view.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/number_stepper.h"
#include "window/toolkit/popup_menu.h"
#include "window/toolkit/radio_group.h"
#include "window/toolkit/track_bar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace sonvirel {
namespace {

// How long a key or a staff note sounds, and a tone from "Ton ausgeben".
constexpr int KeyNoteMs = 800;
constexpr int ToneMs = 1000;

} // namespace

MainWindow::MainWindow() {
  // Learns where this thread's stack ends now rather than at the first key, where
  // reading it from /proc took half a millisecond.
  stackHasRoomForNesting();
  settings_.setPlaybackActivity(&player_);
  sounder_.setPlaybackActivity(&player_);
  buildLayout();
  addAssistance(*this);
  guarded([this] { onCreated(); });
}

MainWindow::~MainWindow() {
  hide();
  guarded([this] { onDestroying(); });
}

void MainWindow::onCreated() {
  deviceList_->clear();
  deviceList_->setEditText(QString());
  for (const std::string& name : port_.deviceNames())
    deviceList_->addItem(QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())));
  deviceList_->setCurrentIndex(deviceList_->count() > 0 ? 0 : -1);
  port_.open();
  melodyList_->setItemIndex(2);
}

void MainWindow::onFirstActivation() {
  settings_.sendInitialVolumes();
  staffView_->prepare();
}

void MainWindow::onDestroying() { port_.close(); }

bool MainWindow::mayNest() {
  if (stackHasRoomForNesting())
    return true;
  reportInputDroppedForStack();
  return false;
}

void MainWindow::onKeyPressed(NoteNumber note) {
  if (!mayNest())
    return;
  settings_.applyInstrument();
  sounder_.playNote(note, KeyNoteMs);
}

// No instrument is sent here: the note sounds with the program last sent.
void MainWindow::onStaffClicked(NoteNumber note) {
  if (mayNest())
    sounder_.playNote(note, KeyNoteMs);
}

void MainWindow::onToneButtonClicked() {
  if (!mayNest())
    return;
  settings_.applyInstrument();
  // The position, not the edit's text, which may carry a thousands separator.
  sounder_.playFrequency(frequencyStepper_->position(), ToneMs);
}

void MainWindow::onPlayStopClicked() {
  // A stop request nests nothing and is always taken.
  if (!player_.playbackActive() && !mayNest())
    return;
  player_.playOrStop(melodyList_->itemIndex(), toneLengthStepper_->position());
}

void MainWindow::onCloseChosen() { close(); }

void MainWindow::stopAndQuit() {
  player_.stop();
  application::requestQuit();
}

bool MainWindow::event(QEvent* event) {
  // Runs once: this program has no other window that could take the focus and give it back.
  if (event->type() == QEvent::WindowActivate && !activated_) {
    activated_ = true;
    guarded([this] { onFirstActivation(); });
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

int MainWindow::instrumentIndex() const { return instrumentGroup_->itemIndex(); }
int MainWindow::volumePosition() const { return volumeBar_->position(); }
int MainWindow::balancePosition() const { return balanceBar_->position(); }
void MainWindow::setVolumePosition(int position) { volumeBar_->setPosition(position); }
void MainWindow::setBalancePosition(int position) { balanceBar_->setPosition(position); }

void MainWindow::showKey(NoteNumber note, bool sounding) { keyboard_->showKey(note, sounding); }
void MainWindow::showStaffHead(NoteNumber note, bool sounding) {
  staffView_->showHead(note, sounding);
}
void MainWindow::showFrequency(std::int64_t hz) { keyboard_->showFrequency(hz); }

void MainWindow::showPlaying(bool playing) {
  playStopButton_->setText(playing ? "Stop" : "Melodie spielen");
  toneButton_->setEnabled(!playing);
}

} // namespace sonvirel
