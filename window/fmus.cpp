#include "window/fmus.h"

#include "sound/midi_port.h"
#include "window/toolkit/application.h"
#include "window/toolkit/error_box.h"
#include "window/toolkit/image.h"
#include "window/toolkit/list_box.h"
#include "window/toolkit/popup_menu.h"
#include "window/toolkit/radio_group.h"

#include <QCloseEvent>
#include <QComboBox>

namespace sonvirel {

TFMus* FMus = nullptr;

TFMus::TFMus() {
  FMus = this;
  loadDefinition();
  Guarded([this] { FormCreate(); });
}

TFMus::~TFMus() {
  hide();
  Guarded([this] { FormDestroy(); });
  if (FMus == this)
    FMus = nullptr;
}

void TFMus::FormCreate() {
  FillDeviceList(*ComboBox1);
  OpenMidiOut();
  MelodyLines = std::make_unique<TStringList>();
  Idle = true;
  RadioGroup1->setItemIndex(0); // already 0: nothing is raised, nothing is sent
  LB3->setItemIndex(2);
  FillKeys();
}

void TFMus::FormActivate() {
  InitialVolumeSteps();
  i1->setTrueColor();
  ComputeStaffPositions();
}

void TFMus::FormDestroy() {
  MelodyLines.reset();
  CloseMidiOut();
}

void TFMus::a7C() { close(); }

bool TFMus::event(QEvent* event) {
  // Runs once: this program has no other window that could take the focus and give it back.
  if (event->type() == QEvent::WindowActivate && !activated_) {
    activated_ = true;
    Guarded([this] { FormActivate(); });
  }
  return QWidget::event(event);
}

void TFMus::closeEvent(QCloseEvent* event) {
  // Closing only asks the application to end; the window stays until every running
  // handler has returned to the message loop.
  event->ignore();
  Application::Terminate();
}

void TFMus::contextMenuEvent(QContextMenuEvent* event) { PM1->popup(event->globalPos()); }

} // namespace sonvirel
