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

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sonvirel {

// Lets the tests and benchmarks find the controls of a window by their object names, to
// drive them as a user would and to read what they show. The program itself never uses
// it. A control that is not there ends the test at once: every later step would fail
// with less to say.
class MainWindowProbe {
public:
  explicit MainWindowProbe(MainWindow& window) : w_(window) {}

  MainWindow& window() const { return w_; }
  KeyboardPanel* keyboard() const { return find<KeyboardPanel>("Piano"); }
  KeyShape* key(int note) const { return keyboard()->key(note); }
  QLabel* frequencyReadout() const { return keyboard()->frequencyReadout(); }
  QLabel* keyNumbers() const { return keyboard()->keyNumbers(); }
  StaffView* staffView() const { return find<StaffView>("i1"); }
  RadioGroup* instrumentGroup() const { return find<RadioGroup>("RadioGroup1"); }
  QLabel* volumeCaption() const { return find<QLabel>("Label4"); }
  TrackBar* volumeBar() const { return find<TrackBar>("TrackBar1"); }
  TrackBar* balanceBar() const { return find<TrackBar>("TrackBar2"); }
  QPushButton* muteButton() const { return find<QPushButton>("Button1"); }
  QPushButton* centreButton() const { return find<QPushButton>("Button2"); }
  QPushButton* toneButton() const { return find<QPushButton>("D9"); }
  QLineEdit* frequencyEdit() const { return find<QLineEdit>("Edit1"); }
  NumberStepper* frequencyStepper() const { return find<NumberStepper>("UpDown1"); }
  QLineEdit* toneLengthEdit() const { return find<QLineEdit>("Edit2"); }
  NumberStepper* toneLengthStepper() const { return find<NumberStepper>("UpDown2"); }
  QPushButton* playStopButton() const { return find<QPushButton>("D1"); }
  ListBox* melodyList() const { return find<ListBox>("LB3"); }
  PopupMenu* popupMenu() const { return find<PopupMenu>("PM1"); }

private:
  template <typename Control> Control* find(const char* objectName) const {
    auto* found = w_.findChild<Control*>(QLatin1String(objectName));
    if (!found)
      missing(Control::staticMetaObject.className(), objectName);
    return found;
  }
  // Ends the run with the control's class and name.
  static void missing(const char* className, const char* objectName);

  MainWindow& w_;
};

} // namespace sonvirel
