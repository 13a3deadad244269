#include "support/fake_midi_input.h"

#include <QString>
#include <algorithm>
#include <vector>

namespace sonvirel::test {

bool FakeMidiInput::open(const std::string& name, Receiver receiver) {
  close();
  log_.add("input open " + QString::fromStdString(name));
  if (std::find(ports.begin(), ports.end(), name) == ports.end())
    return false;
  receiver_ = std::move(receiver);
  return true;
}

void FakeMidiInput::close() {
  if (!receiver_)
    return;
  log_.add("input close");
  receiver_ = nullptr;
}

void FakeMidiInput::play(std::initializer_list<std::uint8_t> bytes) {
  const std::vector<std::uint8_t> message(bytes);
  if (receiver_)
    receiver_(std::span<const std::uint8_t>(message.data(), message.size()));
}

} // namespace sonvirel::test
