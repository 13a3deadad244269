#pragma once

#include "core/core_display.h"
#include "player/opened_melody.h"
#include "player/practice_choice.h"
#include "window/practice_memory.h"
#include "window/practice_subject.h"
#include "window/toolkit/popup_menu.h"
#include "window/toolkit/widget_guard.h"

#include <QWidget>
#include <cstdio>
#include <memory>

class QPushButton;

namespace sonvirel {

class KeyboardPanel;
class LessonOffer;
class ListBox;
class NumberStepper;
class SoundCore;
class ScoreView;
class StaffView;
class TrackBar;

// The program's one window: the staff, the keyboard and the row of controls. It shows
// what the core reports, and forwards each user action to it. Its handlers run on the
// GUI thread and may nest: every sounding note lets pending input run. Each control
// keeps the name it has always had as its objectName; the add-ons (help, accessibility,
// the computer keyboard) are handed the controls they need.
class MainWindow final : public QWidget,
                         public ErrorReportingWindow,
                         private CoreDisplay,
                         private PracticeSubject {
  Q_OBJECT
public:
  // Builds the controls, shows the core's choices and what it does from now on, then
  // opens the port. A failure in a handler is reported to errors. The practice choices
  // are kept per piece in practiceFile (empty: kept nowhere).
  MainWindow(SoundCore& core, ErrorReporter& errors, QString practiceFile);
  // Hides the window, then closes the port.
  ~MainWindow() override;

  ErrorReporter& errorReporter() override { return errors_; }

  // An opened melody in the melody list after the built-in ones, named by its title and
  // selected; said once when notes of it were moved into the keyboard. Choosing a melody,
  // here or in the list, puts the practice choice kept for it in effect: a choice the
  // command line makes goes to the core after this.
  void showOpenedMelody(std::shared_ptr<const OpenedMelody> melody);
  // "Melodie spielen" (along with the pupil where the core is set so) as soon as the
  // window is ready (after its first activation) and the output can sound it.
  void startPlaybackWhenReady();

protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // The controls, then the add-ons given the parts they need.
  void buildLayout();
  void buildStaffAndKeyboard(QWidget& panel);
  // Returns the last control of the Tab order.
  QWidget& buildControlRow(QWidget& panel);
  // Returns the help item, which the help add-on answers.
  PopupMenu::Item& buildPopupMenu();

  // Handlers, one per user action or window event.
  void onCreated();
  void onFirstActivation();
  void onDestroying();
  void onKeyPressed(NoteNumber note);
  void onStaffClicked(NoteNumber note);
  void onToneButtonClicked();
  void onPlayStopClicked();
  void onCloseChosen();
  void onOpenChosen();
  void openFile(const QString& path);
  // The offered passage: a loop of its bars in the practice choice, played along.
  void onPassageChosen(const PracticeChoice::BarRange& passage);
  void onPracticeChosen();
  // After another melody is chosen: its practice choice, and the panel shows it.
  void onMelodyChosen();

  // PracticeSubject, for the "Üben" panel
  PracticePiece piece() override;
  PracticeChoice choice() override;
  std::optional<PracticeRefusal> choose(const PracticeChoice& choice) override;
  bool playsAlong() override;
  void playAlong(bool on) override;
  PracticeSpeed speed() override;

  // CoreDisplay
  void showVolume(int volume) override;
  void showBalance(int balance) override;
  void showKey(NoteNumber note, bool sounding) override;
  void showStaffHead(NoteNumber note, bool sounding) override;
  void showFrequency(std::int64_t hz) override;
  void showPlaying(bool playing) override;
  void showNextKey(NoteNumber note, bool next) override;
  void showPracticeResult(const PracticeResult& result) override;
  void showLessonProblem(const std::string& problem) override;
  void showTune(const Tune& tune, std::optional<PracticeChoice::BarRange> loop) override;
  void showTuneAt(double tuneMs) override;
  void showWrongKey(NoteNumber note) override;

  // The controls the handlers and the display read; the others are the layout's alone.
  StaffView* staffView_ = nullptr;
  ScoreView* scoreView_ = nullptr; // over the staff while a piece plays in notes
  KeyboardPanel* keyboard_ = nullptr;
  TrackBar* volumeBar_ = nullptr;
  TrackBar* balanceBar_ = nullptr;
  QPushButton* toneButton_ = nullptr;
  NumberStepper* frequencyStepper_ = nullptr;
  QPushButton* playStopButton_ = nullptr;
  ListBox* melodyList_ = nullptr;
  PopupMenu* popupMenu_ = nullptr;
  LessonOffer* lessonOffer_ = nullptr;

  SoundCore& core_;
  ErrorReporter& errors_;
  bool activated_ = false;
  bool playAtActivation_ = false;
  bool openAfterPlayback_ = false;
  bool lessonProblemShown_ = false; // once a run: the next passes fail alike
  QString lastFolder_;              // of the file opened last
  PracticeMemory practiceMemory_;
  std::vector<QString> openedPaths_; // of the opened melodies, in the list's order
};

} // namespace sonvirel
