#include "audio/pulse_output.h"

#include "audio/realtime_thread.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace sonvirel {
namespace {

using Clock = std::chrono::steady_clock;

void signalMainloop(pa_threaded_mainloop* mainloop) { pa_threaded_mainloop_signal(mainloop, 0); }

void onContextState(pa_context*, void* mainloop) {
  signalMainloop(static_cast<pa_threaded_mainloop*>(mainloop));
}
void onStreamState(pa_stream*, void* mainloop) {
  signalMainloop(static_cast<pa_threaded_mainloop*>(mainloop));
}
void onWritable(pa_stream*, std::size_t, void* mainloop) {
  signalMainloop(static_cast<pa_threaded_mainloop*>(mainloop));
}
void onUnderflow(pa_stream*, void* counter) {
  static_cast<std::atomic<unsigned>*>(counter)->fetch_add(1);
}
void makeMainloopRealtime(pa_mainloop_api*, void*) { makeThisThreadRealtime(); }

// Holds the mainloop's lock, as every call into the stream must.
class MainloopLock {
public:
  explicit MainloopLock(pa_threaded_mainloop* mainloop) : mainloop_(mainloop) {
    pa_threaded_mainloop_lock(mainloop_);
  }
  ~MainloopLock() { pa_threaded_mainloop_unlock(mainloop_); }
  MainloopLock(const MainloopLock&) = delete;
  MainloopLock& operator=(const MainloopLock&) = delete;

private:
  pa_threaded_mainloop* const mainloop_;
};

} // namespace

std::unique_ptr<PulseOutput> PulseOutput::open(double sampleRate, AudioBuffering buffering,
                                               fluid_audio_func_t render, void* data) {
  std::unique_ptr<PulseOutput> output(new PulseOutput(sampleRate, buffering, render, data));
  output->mainloop_ = pa_threaded_mainloop_new();
  if (!output->mainloop_ || pa_threaded_mainloop_start(output->mainloop_) < 0)
    return nullptr;
  {
    MainloopLock lock(output->mainloop_);
    pa_mainloop_api_once(pa_threaded_mainloop_get_api(output->mainloop_), makeMainloopRealtime,
                         nullptr);
    if (!output->connect())
      return nullptr;
  }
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
  if (mainloop_) {
    MainloopLock lock(mainloop_);
    signalMainloop(mainloop_); // a write waiting for room
  }
  if (thread_.joinable())
    thread_.join();
  if (mainloop_) {
    {
      MainloopLock lock(mainloop_);
      disconnect();
    }
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
  }
}

pa_buffer_attr PulseOutput::bufferAttributes() const {
  const auto period = static_cast<std::uint32_t>(buffering_.periodFrames * 2 * sizeof(float));
  pa_buffer_attr attr;
  attr.maxlength = static_cast<std::uint32_t>(-1);
  // The whole latency, the server's own included (the stream adjusts the latency).
  attr.tlength = period * static_cast<std::uint32_t>(buffering_.periods);
  // Play as soon as one period is there: after a pause the first note goes out at once.
  attr.prebuf = period;
  attr.minreq = period;
  attr.fragsize = static_cast<std::uint32_t>(-1);
  return attr;
}

bool PulseOutput::connect() {
  context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), "Sonvirel");
  if (!context_)
    return false;
  pa_context_set_state_callback(context_, onContextState, mainloop_);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
    disconnect();
    return false;
  }
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(context_);
    if (state == PA_CONTEXT_READY)
      break;
    if (!PA_CONTEXT_IS_GOOD(state)) {
      disconnect();
      return false;
    }
    pa_threaded_mainloop_wait(mainloop_);
  }
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate_), 2};
  stream_ = pa_stream_new(context_, "Sonvirel", &format, nullptr);
  if (!stream_) {
    disconnect();
    return false;
  }
  pa_stream_set_state_callback(stream_, onStreamState, mainloop_);
  pa_stream_set_write_callback(stream_, onWritable, mainloop_);
  pa_stream_set_underflow_callback(stream_, onUnderflow, &underflows_);
  const pa_buffer_attr attr = bufferAttributes();
  const auto flags = static_cast<pa_stream_flags_t>(
      PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
  if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
    disconnect();
    return false;
  }
  for (;;) {
    const pa_stream_state_t state = pa_stream_get_state(stream_);
    if (state == PA_STREAM_READY)
      return true;
    if (!PA_STREAM_IS_GOOD(state)) {
      disconnect();
      return false;
    }
    pa_threaded_mainloop_wait(mainloop_);
  }
}

void PulseOutput::disconnect() {
  if (stream_) {
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }
  if (context_) {
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
}

bool PulseOutput::connected() const {
  return context_ && stream_ && pa_context_get_state(context_) == PA_CONTEXT_READY &&
         pa_stream_get_state(stream_) == PA_STREAM_READY;
}

bool PulseOutput::write(const std::vector<float>& block) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.data());
  std::size_t left = block.size() * sizeof(float);
  MainloopLock lock(mainloop_);
  while (left > 0) {
    if (stopping_)
      return true;
    if (!connected())
      return false;
    const std::size_t room = pa_stream_writable_size(stream_);
    if (room == 0 || room == static_cast<std::size_t>(-1)) {
      pa_threaded_mainloop_wait(mainloop_);
      continue;
    }
    const std::size_t now = std::min(room, left);
    if (pa_stream_write(stream_, bytes, now, nullptr, 0, PA_SEEK_RELATIVE) < 0)
      return false;
    bytes += now;
    left -= now;
  }
  return true;
}

void PulseOutput::play() {
  makeThisThreadRealtime();
  const auto frames = static_cast<std::size_t>(buffering_.periodFrames);
  std::vector<float> left(frames), right(frames), interleaved(2 * frames);
  float* out[2] = {left.data(), right.data()};
  const auto queued = std::chrono::duration<double>(double(buffering_.periodFrames) *
                                                    buffering_.periods / sampleRate_);
  while (!stopping_) {
    const Clock::time_point before = Clock::now();
    render_(data_, buffering_.periodFrames, 0, nullptr, 2, out);
    // A render that waited longer than the queue lasts was a pause: the server ran dry
    // on purpose.
    if (Clock::now() - before > queued)
      underflowsSeen_ = underflows_.load();
    for (std::size_t i = 0; i < frames; ++i) {
      interleaved[2 * i] = left[i];
      interleaved[2 * i + 1] = right[i];
    }
    while (!write(interleaved)) {
      if (!reconnect())
        return;
    }
    if (underflows_.load() != underflowsSeen_)
      growAfterUnderflow();
  }
}

void PulseOutput::growAfterUnderflow() {
  underflowsSeen_ = underflows_.load();
  if (buffering_.periods >= MostPeriods)
    return;
  ++buffering_.periods;
  const pa_buffer_attr attr = bufferAttributes();
  {
    MainloopLock lock(mainloop_);
    if (stream_) {
      if (pa_operation* operation = pa_stream_set_buffer_attr(stream_, &attr, nullptr, nullptr))
        pa_operation_unref(operation);
    }
  }
  if (!toldGrowth_) {
    toldGrowth_ = true;
    std::fprintf(stderr,
                 "Sonvirel's sound ran dry at the audio server; it keeps more of it queued "
                 "from now on (%.0f ms).\n",
                 1000.0 * buffering_.periodFrames * buffering_.periods / sampleRate_);
  }
}

bool PulseOutput::reconnect() {
  sayAudioLost("pulseaudio");
  {
    MainloopLock lock(mainloop_);
    disconnect();
  }
  auto pause = std::chrono::milliseconds(0); // at once: the server may be back already
  std::unique_lock lock(mutex_);
  while (!stop_.wait_for(lock, pause, [this] { return stopping_.load(); })) {
    lock.unlock();
    bool back = false;
    {
      MainloopLock mainloopLock(mainloop_);
      back = connect();
    }
    lock.lock();
    if (back) {
      underflowsSeen_ = underflows_.load();
      sayAudioBack("again", "pulseaudio");
      return true;
    }
    pause = std::clamp(pause * 2, FirstRetry, LongestRetry);
  }
  return false;
}

} // namespace sonvirel
