#include "sound/midi/pulse_output.h"

#include "sound/midi/realtime_thread.h"

#include <algorithm>
#include <cstdint>

namespace sonvirel {

std::unique_ptr<PulseOutput> PulseOutput::open(double sampleRate, AudioBuffering buffering,
                                               fluid_audio_func_t render, void* data) {
  std::unique_ptr<PulseOutput> output(new PulseOutput(sampleRate, buffering, render, data));
  output->stream_ = output->connect();
  if (!output->stream_)
    return nullptr;
  output->thread_ = std::thread([raw = output.get()] { raw->play(); });
  return output;
}

PulseOutput::PulseOutput(double sampleRate, AudioBuffering buffering, fluid_audio_func_t render,
                         void* data)
    : sampleRate_(sampleRate), buffering_(buffering), render_(render), data_(data) {}

PulseOutput::~PulseOutput() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  if (thread_.joinable())
    thread_.join();
  if (stream_)
    pa_simple_free(stream_);
}

pa_simple* PulseOutput::connect() const {
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate_), 2};
  const auto bytes = static_cast<std::uint32_t>(buffering_.periodFrames * 2 * sizeof(float));
  pa_buffer_attr attr;
  attr.maxlength = static_cast<std::uint32_t>(-1);
  // The whole latency, the server's own included (the stream adjusts the latency).
  attr.tlength = bytes * static_cast<std::uint32_t>(buffering_.periods);
  // Play as soon as one period is there: after a pause the first note goes out at once.
  attr.prebuf = bytes;
  attr.minreq = bytes;
  attr.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  return pa_simple_new(nullptr, "Sonvirel", PA_STREAM_PLAYBACK, nullptr, "Sonvirel", &spec, nullptr,
                       &attr, &error);
}

void PulseOutput::play() {
  makeThisThreadRealtime();
  const auto frames = static_cast<std::size_t>(buffering_.periodFrames);
  std::vector<float> left(frames), right(frames), interleaved(2 * frames);
  float* out[2] = {left.data(), right.data()};
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_)
        return;
    }
    render_(data_, buffering_.periodFrames, 0, nullptr, 2, out);
    for (std::size_t i = 0; i < frames; ++i) {
      interleaved[2 * i] = left[i];
      interleaved[2 * i + 1] = right[i];
    }
    int error = 0;
    while (pa_simple_write(stream_, interleaved.data(), interleaved.size() * sizeof(float),
                           &error) < 0) {
      if (!reconnect())
        return;
    }
  }
}

bool PulseOutput::reconnect() {
  sayAudioLost("pulseaudio");
  pa_simple_free(stream_);
  stream_ = nullptr;
  auto pause = std::chrono::milliseconds(0); // at once: the server may be back already
  std::unique_lock lock(mutex_);
  while (!stop_.wait_for(lock, pause, [this] { return stopping_; })) {
    lock.unlock();
    stream_ = connect();
    lock.lock();
    if (stream_) {
      sayAudioBack("again", "pulseaudio");
      return true;
    }
    pause = std::clamp(pause * 2, FirstRetry, LongestRetry);
  }
  return false;
}

} // namespace sonvirel
