#pragma once

#include <cstdint>

namespace sonvirel {

class MidiPort;
class PlaybackActivity;
class SoundControls;

// Instrument, volume and balance: what the row of sound controls sends to the port.
// The instrument goes out only when something is about to sound (applyInstrument), or
// at once while a playback is active; volume and balance go out whenever they change.
class SoundSettings {
public:
  SoundSettings(MidiPort& port, SoundControls& controls);
  void setPlaybackActivity(const PlaybackActivity* activity) { activity_ = activity; }

  // The program of the chosen instrument, then the port at full and the balance.
  void applyInstrument();
  void volumeChanged();
  void balanceChanged();
  // Mute when sounding, else back to the volume from before the last mute.
  void toggleMute();
  void centreBalance();
  void instrumentChosen();
  // Full volume, centred, on the window's first activation.
  void sendInitialVolumes();

private:
  MidiPort& port_;
  SoundControls& controls_;
  const PlaybackActivity* activity_ = nullptr;
  std::uint16_t volumeBeforeMute_ = 0;
};

} // namespace sonvirel
