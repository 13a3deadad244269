#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace sonvirel {

// A cursor over a MIDI file's bytes: every read past the end throws MidiFileError
// (Truncated), so no caller checks lengths itself.
class MidiFileBytes {
public:
  explicit MidiFileBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool atEnd() const { return pos_ >= bytes_.size(); }
  std::size_t left() const { return bytes_.size() - pos_; }
  std::uint8_t peek() const;
  std::uint8_t byte();
  // Big-endian, 1 to 4 bytes.
  std::uint32_t number(int count);
  // A variable-length quantity: at most four bytes, so at most 0x0FFFFFFF.
  std::uint32_t varLength();
  std::span<const std::uint8_t> take(std::size_t count);

private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// A name from a meta event as UTF-8: kept when it is UTF-8 already, else read as
// Latin-1; control characters dropped, spaces trimmed, at most maxCharacters long.
std::string metaText(std::span<const std::uint8_t> bytes, std::size_t maxCharacters);

} // namespace sonvirel
