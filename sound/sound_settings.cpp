// Instrument, volume and balance: what the bottom row of controls sends to the port.
#include "sound/balance.h"
#include "sound/instrument_program.h"
#include "sound/midi_port.h"
#include "sound/volume_words.h"
#include "window/fmus.h"
#include "window/toolkit/radio_group.h"
#include "window/toolkit/track_bar.h"

namespace sonvirel {

void TFMus::ApplyInstrument() {
  SendProgramChange(InstrumentProgram(RadioGroup1->ItemIndex()));
  SetPortVolume(65535);
  TrackBar2Change();
}

void TFMus::TrackBar1Change() {
  SetPortVolume(static_cast<std::uint32_t>(TrackBar1->Position()));
  TrackBar2Change();
}

void TFMus::TrackBar2Change() { ApplyBalance(); }

void TFMus::ApplyBalance() {
  const std::int64_t v = TrackBar1->Position();
  LeftVolume = static_cast<std::uint16_t>(v);
  RightVolume = static_cast<std::uint16_t>(v);
  // Left of the centre the right side fades, right of it the left side.
  if (TrackBar2->Position() < 65535)
    RightVolume = ScaledVolume(TrackBar2->Position() * v);
  if (TrackBar2->Position() > 65534)
    LeftVolume = ScaledVolume((131070 - TrackBar2->Position()) * v);
  SetDeviceVolume(LeftVolume, RightVolume);
}

void TFMus::Button1Click() {
  if (TrackBar1->Position() > 0) {
    SavedVolume = static_cast<std::uint16_t>(TrackBar1->Position());
    TrackBar1->setPosition(0);
  } else {
    TrackBar1->setPosition(SavedVolume);
  }
}

void TFMus::Button2Click() { TrackBar2->setPosition(65535); }

void TFMus::RadioGroup1Click() {
  // While nothing plays, the choice waits for the next sounding to send it.
  if (!Idle)
    ApplyInstrument();
}

void TFMus::InitialVolumeSteps() {
  LeftVolume = 65535;
  RightVolume = 65535;
  SetDeviceVolume(LeftVolume, RightVolume);
  TrackBar1->setPosition(65535);
  TrackBar2->setPosition(65535);
}

} // namespace sonvirel
