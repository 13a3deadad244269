#include "audio/pulse_output.h"

#include "audio/realtime_thread.h"
#include "audio/request_lateness.h"
#include "audio/stream_request.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifndef SONVIREL_APP_ID
#define SONVIREL_APP_ID "org.example.sonvirel"
#endif
#ifndef SONVIREL_ICON_NAME
#define SONVIREL_ICON_NAME "sonvirel"
#endif

namespace sonvirel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t FrameBytes = 2 * sizeof(float);
// What one render call fills at most; a larger request takes several.
constexpr std::size_t ChunkFrames = 1024;

double steadyMs() {
  return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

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
void onStarted(pa_stream*, void* startedAtMs) {
  static_cast<std::atomic<double>*>(startedAtMs)->store(steadyMs());
}
void makeMainloopRealtime(pa_mainloop_api*, void*) { makeThisThreadRealtime(); }

// A server that takes the connection and never answers must not hold the opening thread:
// it gives up after ConnectLimit, or at once on a stop request.
constexpr std::chrono::milliseconds ConnectLimit{2000};
constexpr pa_usec_t StopLookEveryUs = 50'000;

// While a connect waits with the mainloop locked: wakes the wait every StopLookEveryUs, so
// that it sees its limit and the stop requests.
class ConnectWatch {
public:
  ConnectWatch(pa_threaded_mainloop* mainloop, const std::atomic<bool>& ownStop,
               const std::atomic<bool>* ownerStop)
      : mainloop_(mainloop), api_(pa_threaded_mainloop_get_api(mainloop)), ownStop_(ownStop),
        ownerStop_(ownerStop), deadline_(Clock::now() + ConnectLimit) {
    timeval when;
    timer_ =
        api_->time_new(api_, pa_timeval_add(pa_gettimeofday(&when), StopLookEveryUs), tick, this);
  }
  ~ConnectWatch() {
    if (timer_)
      api_->time_free(timer_);
  }
  ConnectWatch(const ConnectWatch&) = delete;
  ConnectWatch& operator=(const ConnectWatch&) = delete;

  // Waits for the server's next word: false, without waiting, once it is too late.
  bool await() {
    if (givenUp())
      return false;
    pa_threaded_mainloop_wait(mainloop_);
    return !givenUp();
  }

private:
  bool givenUp() const {
    return ownStop_.load() || (ownerStop_ && ownerStop_->load()) || Clock::now() >= deadline_;
  }
  static void tick(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data) {
    auto* watch = static_cast<ConnectWatch*>(data);
    timeval when;
    api->time_restart(event, pa_timeval_add(pa_gettimeofday(&when), StopLookEveryUs));
    signalMainloop(watch->mainloop_);
  }

  pa_threaded_mainloop* const mainloop_;
  pa_mainloop_api* const api_;
  const std::atomic<bool>& ownStop_;
  const std::atomic<bool>* const ownerStop_;
  const Clock::time_point deadline_;
  pa_time_event* timer_ = nullptr;
};

struct ServerAnswer {
  pa_threaded_mainloop* mainloop;
  bool answered = false;
  bool pipeWire = false;
};
void onServerInfo(pa_context*, const pa_server_info* info, void* data) {
  auto* answer = static_cast<ServerAnswer*>(data);
  answer->pipeWire = info && info->server_name && std::strstr(info->server_name, "PipeWire");
  answer->answered = true;
  signalMainloop(answer->mainloop);
}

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

// How a volume mixer shows us: by name and icon, as music.
pa_proplist* describedAsSonvirel() {
  pa_proplist* properties = pa_proplist_new();
  pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Sonvirel");
  pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, SONVIREL_APP_ID);
  pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, SONVIREL_ICON_NAME);
  pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
  return properties;
}

} // namespace

std::unique_ptr<PulseOutput> PulseOutput::open(const OutputSetup& setup, AudioFeed& feed) {
  std::unique_ptr<PulseOutput> output(new PulseOutput(setup, feed));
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

PulseOutput::PulseOutput(const OutputSetup& setup, AudioFeed& feed)
    : sampleRate_(setup.sampleRate), feed_(feed), queue_(setup.queueMs, nowMs()),
      ownerStop_(setup.stop) {}

PulseOutput::~PulseOutput() {
  stopping_ = true;
  if (mainloop_) {
    MainloopLock lock(mainloop_);
    signalMainloop(mainloop_); // a wait for the server's request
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

std::int64_t PulseOutput::nowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
      .count();
}

pa_buffer_attr PulseOutput::bufferAttributes() const {
  const auto bytes = [this](double ms) {
    return static_cast<std::uint32_t>(std::lround(ms * sampleRate_ / 1000)) *
           static_cast<std::uint32_t>(FrameBytes);
  };
  const StreamRequest request = streamRequest(queue_, onPipeWire_);
  pa_buffer_attr attr;
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = bytes(request.targetMs);
  attr.minreq = bytes(request.leastRequestMs);
  // The server's default, the whole queue: after it ran dry, playing starts again only
  // once the margin is back, so that one stall is not followed by a cluster of them.
  attr.prebuf = static_cast<std::uint32_t>(-1);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  return attr;
}

bool PulseOutput::connect() {
  ConnectWatch watch(mainloop_, stopping_, ownerStop_);
  pa_proplist* properties = describedAsSonvirel();
  context_ =
      pa_context_new_with_proplist(pa_threaded_mainloop_get_api(mainloop_), "Sonvirel", properties);
  if (!context_) {
    pa_proplist_free(properties);
    return false;
  }
  pa_context_set_state_callback(context_, onContextState, mainloop_);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
    pa_proplist_free(properties);
    disconnect();
    return false;
  }
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(context_);
    if (state == PA_CONTEXT_READY)
      break;
    if (!PA_CONTEXT_IS_GOOD(state) || !watch.await()) {
      pa_proplist_free(properties);
      disconnect();
      return false;
    }
  }
  // pipewire-pulse asks for other buffering (streamRequest).
  ServerAnswer answer{mainloop_};
  if (pa_operation* operation = pa_context_get_server_info(context_, onServerInfo, &answer)) {
    bool waited = true;
    while (waited && !answer.answered && pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
      waited = watch.await();
    pa_operation_cancel(operation);
    pa_operation_unref(operation);
    if (!waited) {
      pa_proplist_free(properties);
      disconnect();
      return false;
    }
  }
  onPipeWire_ = answer.pipeWire;
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(sampleRate_), 2};
  stream_ = pa_stream_new_with_proplist(context_, "Sonvirel", &format, nullptr, properties);
  pa_proplist_free(properties);
  if (!stream_) {
    disconnect();
    return false;
  }
  pa_stream_set_state_callback(stream_, onStreamState, mainloop_);
  pa_stream_set_write_callback(stream_, onWritable, mainloop_);
  pa_stream_set_underflow_callback(stream_, onUnderflow, &underflows_);
  pa_stream_set_started_callback(stream_, onStarted, &startedAtMs_);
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
    if (!PA_STREAM_IS_GOOD(state) || !watch.await()) {
      disconnect();
      return false;
    }
  }
}

void PulseOutput::disconnect() {
  if (stream_) {
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    pa_stream_set_started_callback(stream_, nullptr, nullptr);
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

std::size_t PulseOutput::awaitRequest() {
  MainloopLock lock(mainloop_);
  for (;;) {
    if (stopping_ || !connected())
      return 0;
    const std::size_t room = pa_stream_writable_size(stream_);
    if (room != static_cast<std::size_t>(-1) && room >= FrameBytes)
      return room / FrameBytes;
    pa_threaded_mainloop_wait(mainloop_);
  }
}

bool PulseOutput::write(const float* interleaved, std::size_t frames) {
  MainloopLock lock(mainloop_);
  if (stopping_)
    return true;
  if (!connected())
    return false;
  return pa_stream_write(stream_, interleaved, frames * FrameBytes, nullptr, 0, PA_SEEK_RELATIVE) >=
         0;
}

void PulseOutput::play() {
  makeThisThreadRealtime();
  std::vector<float> left(ChunkFrames), right(ChunkFrames), interleaved(2 * ChunkFrames);
  RequestLateness lateness;
  unsigned underflowsSeen = underflows_.load();
  double startSeenMs = startedAtMs_.load();
  bool afterPause = false;
  while (!stopping_) {
    const std::size_t requested = awaitRequest();
    if (stopping_)
      return;
    if (requested == 0) {
      if (!reconnect())
        return;
      lateness.restart();
      afterPause = true; // the silence of the restart is no fault of the queue
      continue;
    }
    const double askedMs = steadyMs();
    for (std::size_t done = 0; done < requested && !afterPause;) {
      const std::size_t frames = std::min(ChunkFrames, requested - done);
      // Rendered only now that the server asks for it: a note pressed meanwhile is in.
      afterPause = feed_.fill(left.data(), right.data(), static_cast<int>(frames));
      // Out of a pause the stream has run dry on purpose: nothing plays yet that a
      // smaller queue could disturb.
      if (afterPause)
        shrinkInSilence();
      for (std::size_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
      }
      while (!write(interleaved.data(), frames)) {
        if (!reconnect())
          return;
        afterPause = true;
      }
      done += frames;
    }
    if (const double startedMs = startedAtMs_.load(); startedMs != startSeenMs) {
      startSeenMs = startedMs;
      lateness.startedPlaying(startedMs);
    }
    // After a pause the request is stale, and no measure.
    if (afterPause) {
      lateness.restart();
    } else if (const auto late = lateness.answered(
                   askedMs, 1000.0 * double(requested) / sampleRate_, steadyMs())) {
      queue_.requestCame(*late);
    }
    learn(afterPause);
    if (const unsigned underflows = underflows_.load(); underflows != underflowsSeen) {
      underflowsSeen = underflows;
      lateness.ranDry();
    }
    afterPause = false;
  }
}

void PulseOutput::learn(bool afterPause) {
  if (const auto growth = queue_.afterBlock(underflows_.load(), afterPause, nowMs())) {
    applyQueue();
    feed_.queueGrew(growth->latestRequestMs, growth->queueMs);
  }
}

void PulseOutput::shrinkInSilence() {
  if (const auto shrunk = queue_.inSilence(nowMs())) {
    applyQueue();
    feed_.queueShrank(*shrunk);
  }
}

void PulseOutput::applyQueue() {
  const pa_buffer_attr attr = bufferAttributes();
  MainloopLock lock(mainloop_);
  if (stream_ && connected()) {
    if (pa_operation* operation = pa_stream_set_buffer_attr(stream_, &attr, nullptr, nullptr))
      pa_operation_unref(operation);
  }
}

bool PulseOutput::reconnect() {
  {
    MainloopLock lock(mainloop_);
    disconnect();
  }
  return feed_.reconnect([this] {
    if (stopping_)
      return false;
    MainloopLock lock(mainloop_);
    return connect();
  });
}

} // namespace sonvirel
