#pragma once

#include <cstdint>

namespace sonvirel {

class MidiPort;
class PlaybackState;
class SettingsDisplay;

// Instrument, volume and balance, and what of them goes to the port. The instrument
// goes out only when something is about to sound (applyInstrument), or at once while a
// playback is active; volume and balance go out whenever they change.
class SoundSettings {
public:
  // Where the volume control starts, and the balance's centre.
  static constexpr int FirstVolume = 32000;
  static constexpr int FullVolume = 65535;
  static constexpr int MaxBalance = 131070;

  SoundSettings(MidiPort& port, SettingsDisplay& display, const PlaybackState& playback);

  int instrument() const { return instrument_; } // -1: no selection
  int volume() const { return volume_; }         // 0..65535
  int balance() const { return balance_; }       // 0 full left, 65535 centre, 131070 right

  // The program of the chosen instrument, then the volume with the balance.
  void applyInstrument();
  void chooseInstrument(int index);
  // A move of the volume or balance control: each is sent, changed or not.
  void volumeMoved(int volume);
  void balanceMoved(int balance);
  // Mute when sounding, else back to the volume from before the last mute.
  void toggleMute();
  void centreBalance();
  // Full volume, centred, on the window's first activation.
  void sendInitialVolumes();

private:
  // Changes made here: sent and shown only when the value really changes.
  void changeVolume(int volume);
  void changeBalance(int balance);
  // Volume and balance in one call.
  void sendVolume();

  MidiPort& port_;
  SettingsDisplay& display_;
  const PlaybackState& playback_;
  int instrument_;
  int volume_ = FirstVolume;
  int balance_;
  std::uint16_t volumeBeforeMute_ = 0;
};

} // namespace sonvirel
