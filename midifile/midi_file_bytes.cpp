#include "midifile/midi_file_bytes.h"

#include "midifile/midi_file_reader.h"

namespace sonvirel {

std::uint8_t MidiFileBytes::peek() const {
  if (atEnd())
    throw MidiFileError(MidiFileProblem::Truncated);
  return bytes_[pos_];
}

std::uint8_t MidiFileBytes::byte() {
  const std::uint8_t b = peek();
  ++pos_;
  return b;
}

std::uint32_t MidiFileBytes::number(int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i)
    value = value << 8 | byte();
  return value;
}

std::uint32_t MidiFileBytes::varLength() {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t b = byte();
    value = value << 7 | (b & 0x7Fu);
    if (!(b & 0x80))
      return value;
  }
  throw MidiFileError(MidiFileProblem::Damaged);
}

std::span<const std::uint8_t> MidiFileBytes::take(std::size_t count) {
  if (count > left())
    throw MidiFileError(MidiFileProblem::Truncated);
  const std::span<const std::uint8_t> part = bytes_.subspan(pos_, count);
  pos_ += count;
  return part;
}

namespace {

// The length of the UTF-8 sequence starting at i, or 0 where it is not one.
std::size_t utf8Sequence(std::span<const std::uint8_t> s, std::size_t i) {
  const std::uint8_t b = s[i];
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (b < 0x80)
    return 1;
  if ((b & 0xE0) == 0xC0) {
    length = 2;
    code = b & 0x1Fu;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3;
    code = b & 0x0Fu;
  } else if ((b & 0xF8) == 0xF0) {
    length = 4;
    code = b & 0x07u;
  } else {
    return 0;
  }
  if (i + length > s.size())
    return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((s[i + k] & 0xC0) != 0x80)
      return 0;
    code = code << 6 | (s[i + k] & 0x3Fu);
  }
  // Overlong forms, surrogates and what lies past Unicode are not UTF-8.
  static constexpr std::uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < Least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  return length;
}

bool isUtf8(std::span<const std::uint8_t> s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t length = utf8Sequence(s, i);
    if (length == 0)
      return false;
    i += length;
  }
  return true;
}

} // namespace

std::string metaText(std::span<const std::uint8_t> bytes, std::size_t maxCharacters) {
  const bool utf8 = isUtf8(bytes);
  std::string text;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < bytes.size() && characters < maxCharacters;) {
    const std::size_t length = utf8 ? utf8Sequence(bytes, i) : 1;
    const std::uint8_t b = bytes[i];
    if (b < 0x20 || b == 0x7F || (!utf8 && b >= 0x80 && b < 0xA0)) {
      // Control characters: a line break in a name is a space.
      if (!text.empty() && text.back() != ' ')
        text += ' ';
    } else if (utf8 || b < 0x80) {
      text.append(reinterpret_cast<const char*>(bytes.data() + i), length);
    } else {
      text += static_cast<char>(0xC0 | b >> 6);
      text += static_cast<char>(0x80 | (b & 0x3F));
    }
    if (!text.empty())
      ++characters;
    i += length;
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace sonvirel
