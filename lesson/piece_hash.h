#pragma once

#include "notation/tune.h"

#include <string>

namespace sonvirel {

// A piece's notes as 16 hexadecimal digits (FNV-1a, 64 bits, over each note's pitch,
// start and length, the times in eighths of the shortest gap between onsets): the same
// piece under another title, file name or tone length is the same piece in the record,
// an edited one another.
std::string pieceHash(const Tune& tune);

} // namespace sonvirel
