#pragma once

#include "playback/player/melody_player.h"
#include "playback/player/player_display.h"
#include "sound/midi_port.h"
#include "sound/note_display.h"
#include "sound/note_sounder.h"
#include "sound/sound_controls.h"
#include "sound/sound_settings.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sonvirel {

class KeyboardPanel;
class ListBox;
class NumberStepper;
class PictureView;
class PopupMenu;
class RadioGroup;
class StaffView;
class TrackBar;

// The program's one window: the staff, the keyboard and the row of controls. It shows
// what the sound and the player report, and forwards each user action to them. Its
// handlers run on the GUI thread and may nest: every sounding note lets pending input
// run. Each control keeps the name it has always had as its objectName.
class MainWindow final : public QWidget,
                         private SoundControls,
                         private NoteDisplay,
                         private PlayerDisplay {
  Q_OBJECT
public:
  // Builds the controls, then opens the port and sets the first choices.
  MainWindow();
  // Hides the window, then closes the port.
  ~MainWindow() override;

  // For a request from outside to end the program (a termination signal): stops any
  // playback after its line, then asks the application to end.
  void stopAndQuit();

protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  friend class MainWindowProbe;

  void buildLayout();
  void buildStaffAndKeyboard();
  void buildControlRow();
  void buildPopupMenu();
  void chainTabOrder();

  // Whether a handler that sounds may start here; past what the stack holds, a
  // further press is dropped instead of nesting deeper.
  bool mayNest();

  // Handlers, one per user action or window event.
  void onCreated();
  void onFirstActivation();
  void onDestroying();
  void onKeyPressed(NoteNumber note);
  void onStaffClicked(NoteNumber note);
  void onToneButtonClicked();
  void onPlayStopClicked();
  void onCloseChosen();

  // SoundControls
  int instrumentIndex() const override;
  int volumePosition() const override;
  int balancePosition() const override;
  void setVolumePosition(int position) override;
  void setBalancePosition(int position) override;
  // NoteDisplay
  void showKey(NoteNumber note, bool sounding) override;
  void showStaffHead(NoteNumber note, bool sounding) override;
  void showFrequency(std::int64_t hz) override;
  // PlayerDisplay
  void showPlaying(bool playing) override;

  QWidget* outerPanel_ = nullptr;
  QWidget* whitePanel_ = nullptr;
  QWidget* innerPanel_ = nullptr;
  QWidget* controlPanel_ = nullptr;
  StaffView* staffView_ = nullptr;
  PictureView* restingHeadGlyph_ = nullptr;
  PictureView* soundingHeadGlyph_ = nullptr;
  KeyboardPanel* keyboard_ = nullptr;
  QComboBox* deviceList_ = nullptr;
  RadioGroup* instrumentGroup_ = nullptr;
  QLabel* volumeCaption_ = nullptr;
  TrackBar* volumeBar_ = nullptr;
  QLabel* balanceCaption_ = nullptr;
  TrackBar* balanceBar_ = nullptr;
  QPushButton* muteButton_ = nullptr;
  QPushButton* centreButton_ = nullptr;
  QPushButton* toneButton_ = nullptr;
  QLabel* frequencyCaption_ = nullptr;
  QLineEdit* frequencyEdit_ = nullptr;
  NumberStepper* frequencyStepper_ = nullptr;
  QLabel* toneLengthCaption_ = nullptr;
  QLineEdit* toneLengthEdit_ = nullptr;
  NumberStepper* toneLengthStepper_ = nullptr;
  QPushButton* playStopButton_ = nullptr;
  ListBox* melodyList_ = nullptr;
  PopupMenu* popupMenu_ = nullptr;

  MidiPort port_;
  SoundSettings settings_{port_, *this};
  NoteSounder sounder_{port_, *this};
  MelodyPlayer player_{sounder_, settings_, *this};
  bool activated_ = false;
};

} // namespace sonvirel
