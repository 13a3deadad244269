#pragma once

#include "window/keyboard_panel.h"
#include "window/main_window.h"
#include "window/staff_view.h"
#include "window/toolkit/key_shape.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/number_stepper.h"
#include "window/toolkit/popup_menu.h"
#include "window/toolkit/radio_group.h"
#include "window/toolkit/track_bar.h"

namespace sonvirel {

// Lets the tests and benchmarks find the controls of a window to drive them as a user
// would and to read what they show. The program itself never uses it.
class MainWindowProbe {
public:
  explicit MainWindowProbe(MainWindow& window) : w_(window) {}

  MainWindow& window() const { return w_; }
  KeyboardPanel* keyboard() const { return w_.keyboard_; }
  KeyShape* key(int note) const { return w_.keyboard_->key(note); }
  QLabel* frequencyReadout() const { return w_.keyboard_->frequencyReadout(); }
  QLabel* keyNumbers() const { return w_.keyboard_->keyNumbers(); }
  StaffView* staffView() const { return w_.staffView_; }
  QComboBox* deviceList() const { return w_.deviceList_; }
  RadioGroup* instrumentGroup() const { return w_.instrumentGroup_; }
  QLabel* volumeCaption() const { return w_.volumeCaption_; }
  TrackBar* volumeBar() const { return w_.volumeBar_; }
  TrackBar* balanceBar() const { return w_.balanceBar_; }
  QPushButton* muteButton() const { return w_.muteButton_; }
  QPushButton* centreButton() const { return w_.centreButton_; }
  QPushButton* toneButton() const { return w_.toneButton_; }
  QLineEdit* frequencyEdit() const { return w_.frequencyEdit_; }
  NumberStepper* frequencyStepper() const { return w_.frequencyStepper_; }
  QLineEdit* toneLengthEdit() const { return w_.toneLengthEdit_; }
  NumberStepper* toneLengthStepper() const { return w_.toneLengthStepper_; }
  QPushButton* playStopButton() const { return w_.playStopButton_; }
  ListBox* melodyList() const { return w_.melodyList_; }
  PopupMenu* popupMenu() const { return w_.popupMenu_; }

private:
  MainWindow& w_;
};

} // namespace sonvirel
