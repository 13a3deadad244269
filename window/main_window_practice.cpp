// The "Üben" panel's view of the core: the chosen melody as a piece, and its practice
// choice, kept per piece.
#include "core/sound_core.h"
#include "player/melodies.h"
#include "window/main_window.h"
#include "window/practice_panel.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/popup_menu.h"

#include <QAction>

namespace sonvirel {

void MainWindow::onPracticeChosen() { PracticePanel::showFor(*this, *this, practiceMemory_); }

void MainWindow::onMelodyChosen() {
  recallPractice(*this, practiceMemory_);
  if (PracticePanel* panel = PracticePanel::of(*this))
    panel->showPiece();
}

PracticePiece MainWindow::piece() {
  PracticePiece piece;
  const int entry = core_.melody();
  if (entry < 0)
    return piece;
  const auto opened = static_cast<std::size_t>(entry) - std::size(Melodies);
  // A built-in melody by its caption, an opened one by its file.
  if (static_cast<std::size_t>(entry) < std::size(Melodies))
    piece.key = "melody:" + std::string(Melodies[static_cast<std::size_t>(entry)].caption);
  else if (opened < openedPaths_.size())
    piece.key = "file:" + openedPaths_[opened].toStdString();
  if (entry < melodyList_->count())
    piece.title = melodyList_->item(entry)->text().toStdString();
  const Bars bars = core_.melodyBars();
  if (!bars.empty()) {
    piece.firstBar = bars.front().number;
    piece.lastBar = bars.back().number;
  }
  for (std::string& name : core_.melodyTrackNames())
    if (!name.empty())
      piece.tracks.push_back(std::move(name));
  return piece;
}

PracticeChoice MainWindow::choice() { return core_.practiceChoice(); }

std::optional<PracticeRefusal> MainWindow::choose(const PracticeChoice& choice) {
  return core_.choosePractice(choice);
}

bool MainWindow::playsAlong() { return core_.practice(); }

void MainWindow::playAlong(bool on) {
  core_.setPractice(on);
  if (PopupMenu::Item* item = popupMenu_->item("playAlong"))
    item->action->setChecked(on);
}

PracticeSpeed MainWindow::speed() { return core_.melodySpeed(); }

} // namespace sonvirel
