#include "audio/audio_sentences.h"

#include "audio/learned_queue.h"

#include <cmath>
#include <cstdio>

namespace sonvirel {

std::string audioLostSentence(const std::string& driver) {
  return "Sonvirel lost its audio output (" + driver + "); trying to open it again.";
}

std::string audioBackSentence(const char* when, const std::string& driver) {
  return std::string("Sonvirel plays sound ") + when + " (" + driver + ").";
}

std::string queueGrewSentence(int latestRequestMs, int queueMs) {
  // What a stall meets: the margin, not the periods still on their way.
  const int margin = static_cast<int>(std::floor(LearnedQueue::marginMs(queueMs)));
  return "Sonvirel's sound ran dry at the audio server (its requests came up to " +
         std::to_string(latestRequestMs) + " ms late); it keeps at least " +
         std::to_string(margin) + " ms queued from now on.";
}

void sayOnStandardError(const std::string& sentence) {
  std::fprintf(stderr, "%s\n", sentence.c_str());
}

} // namespace sonvirel
