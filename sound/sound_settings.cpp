#include "sound/sound_settings.h"

#include "sound/instruments.h"
#include "sound/midi_port.h"
#include "sound/playback_state.h"
#include "sound/settings_display.h"
#include "sound/stereo_balance.h"

#include <algorithm>

namespace sonvirel {

SoundSettings::SoundSettings(MidiPort& port, SettingsDisplay& display,
                             const PlaybackState& playback)
    : port_(port), display_(display), playback_(playback), instrument_(FirstInstrument),
      balance_(CentreBalance) {}

void SoundSettings::applyInstrument() {
  port_.sendProgramChange(instrumentProgram(instrument_));
  sendVolume();
}

void SoundSettings::chooseInstrument(int index) {
  instrument_ = index;
  // While nothing plays, the choice waits for the next sounding to send it.
  if (playback_.active())
    applyInstrument();
}

void SoundSettings::sendVolume() { port_.setVolume(balancedVolume(volume_, balance_)); }

void SoundSettings::volumeMoved(int volume) {
  volume_ = std::clamp(volume, 0, FullVolume);
  sendVolume();
}

void SoundSettings::balanceMoved(int balance) {
  balance_ = std::clamp(balance, 0, MaxBalance);
  sendVolume();
}

void SoundSettings::changeVolume(int volume) {
  volume = std::clamp(volume, 0, FullVolume);
  if (volume == volume_)
    return;
  volume_ = volume;
  display_.showVolume(volume_);
  sendVolume();
}

void SoundSettings::changeBalance(int balance) {
  balance = std::clamp(balance, 0, MaxBalance);
  if (balance == balance_)
    return;
  balance_ = balance;
  display_.showBalance(balance_);
  sendVolume();
}

void SoundSettings::toggleMute() {
  if (volume_ > 0) {
    volumeBeforeMute_ = static_cast<std::uint16_t>(volume_);
    changeVolume(0);
  } else {
    changeVolume(volumeBeforeMute_);
  }
}

void SoundSettings::centreBalance() { changeBalance(CentreBalance); }

void SoundSettings::sendInitialVolumes() {
  // Sent even when nothing changed: the output has had no volume from us yet.
  if (volume_ != FullVolume) {
    volume_ = FullVolume;
    display_.showVolume(volume_);
  }
  if (balance_ != CentreBalance) {
    balance_ = CentreBalance;
    display_.showBalance(balance_);
  }
  sendVolume();
}

} // namespace sonvirel
