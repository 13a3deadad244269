#include "sound/sound_settings.h"

#include "sound/instrument_program.h"
#include "sound/midi_port.h"
#include "sound/playback_activity.h"
#include "sound/sound_controls.h"
#include "sound/stereo_balance.h"

namespace sonvirel {

SoundSettings::SoundSettings(MidiPort& port, SoundControls& controls)
    : port_(port), controls_(controls) {}

void SoundSettings::applyInstrument() {
  port_.sendProgramChange(instrumentProgram(controls_.instrumentIndex()));
  port_.setPortVolume(FullVolume);
  balanceChanged();
}

void SoundSettings::volumeChanged() {
  port_.setPortVolume(static_cast<std::uint32_t>(controls_.volumePosition()));
  balanceChanged();
}

void SoundSettings::balanceChanged() {
  port_.setDeviceVolume(balancedVolume(controls_.volumePosition(), controls_.balancePosition()));
}

void SoundSettings::toggleMute() {
  // Every effect comes through the volume control's change event.
  if (controls_.volumePosition() > 0) {
    volumeBeforeMute_ = static_cast<std::uint16_t>(controls_.volumePosition());
    controls_.setVolumePosition(0);
  } else {
    controls_.setVolumePosition(volumeBeforeMute_);
  }
}

void SoundSettings::centreBalance() { controls_.setBalancePosition(CentreBalance); }

void SoundSettings::instrumentChosen() {
  // While nothing plays, the choice waits for the next sounding to send it.
  if (activity_ && activity_->playbackActive())
    applyInstrument();
}

void SoundSettings::sendInitialVolumes() {
  port_.setDeviceVolume({FullVolume, FullVolume});
  controls_.setVolumePosition(FullVolume);
  controls_.setBalancePosition(CentreBalance);
}

} // namespace sonvirel
