#include "support/fake_midi_input.h"

#include "midi/midi_input_filter.h"

#include <QString>
#include <algorithm>
#include <vector>

namespace sonvirel::test {

class FakeMidiInputs::Port final : public MidiInputPort {
public:
  Port(FakeMidiInputs& inputs, Receiver receiver)
      : inputs_(inputs), receiver_(std::move(receiver)) {
    inputs_.open_ = this;
  }
  ~Port() override {
    inputs_.log_.add("input close");
    inputs_.open_ = nullptr;
  }

  void take(std::span<const std::uint8_t> bytes) {
    if (const std::optional<ShortMessage> message = parser_.take(bytes))
      receiver_(*message);
  }

private:
  FakeMidiInputs& inputs_;
  Receiver receiver_;
  MidiInputFilter parser_;
};

std::unique_ptr<MidiInputPort> FakeMidiInputs::open(const std::string& name, Receiver receiver) {
  log_.add("input open " + QString::fromStdString(name));
  if (std::find(ports.begin(), ports.end(), name) == ports.end())
    return nullptr;
  return std::make_unique<Port>(*this, std::move(receiver));
}

void FakeMidiInputs::play(std::initializer_list<std::uint8_t> bytes) {
  const std::vector<std::uint8_t> message(bytes);
  if (open_)
    open_->take(std::span<const std::uint8_t>(message.data(), message.size()));
}

} // namespace sonvirel::test
