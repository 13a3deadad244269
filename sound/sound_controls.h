#pragma once

namespace sonvirel {

// The controls the sound settings are read from: the instrument option, the volume
// (0..65535) and the balance (0 full left, 65535 centre, 131070 full right). Setting a
// position in code clamps it and, only when it changes, raises the control's change
// event, which comes back to the settings as volumeChanged() or balanceChanged().
class SoundControls {
public:
  virtual ~SoundControls() = default;
  virtual int instrumentIndex() const = 0; // -1: no selection
  virtual int volumePosition() const = 0;
  virtual int balancePosition() const = 0;
  virtual void setVolumePosition(int position) = 0;
  virtual void setBalancePosition(int position) = 0;
};

} // namespace sonvirel
