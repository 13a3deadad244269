#pragma once

namespace sonvirel {

// Where the sound settings show a volume or a balance that they changed themselves:
// mute, centre, the first activation. Showing one raises no change event.
class SettingsDisplay {
public:
  virtual ~SettingsDisplay() = default;
  virtual void showVolume(int volume) = 0;
  virtual void showBalance(int balance) = 0;
};

} // namespace sonvirel
