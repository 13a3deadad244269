#pragma once

#include <string>

namespace sonvirel {

// What a user reads on standard error about the sound: when it goes, when it comes
// (when says "again" or "now"), and when its queue grew.
std::string audioLostSentence(const std::string& driver);
std::string audioBackSentence(const char* when, const std::string& driver);
std::string queueGrewSentence(int latestRequestMs, int queueMs);

// One line on standard error.
void sayOnStandardError(const std::string& sentence);

} // namespace sonvirel
