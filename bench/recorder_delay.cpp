// How far the sink recorder's clock stands from the sound played, measured as
// sound_gaps times a press: the recording's position is marked, and the first sound
// after the mark is found. Here the sound is a click written through a playback stream
// of our own, whose latency the server tells at the moment of writing; what the
// recording shows beyond that latency is the recorder's own part of a press -> audible
// figure, to be taken off it so that figures from different servers mean the same. Under
// PulseAudio the recording lags the sink; under pipewire-pulse it may lead it, and a
// press timed without this comes out too short, even negative.
//
//   recorder_delay [CLICKS]   (default 20)
//
// Output: "delay-ms D..." for each click (the recording's onset after the mark minus
// the stream's latency told just after the write), then "latency-ms L..." those
// latencies themselves.
#include "sink_recorder.h"
#include "sound_checks.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace sonvirel::desktop;

constexpr int Rate = 48000;
constexpr int BlockFrames = 240; // 5 ms

class PlaybackStream {
public:
  PlaybackStream() {
    const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, Rate, 2};
    // A short queue, so that the latency told is small and the click is not long underway.
    pa_buffer_attr attr{};
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(BlockFrames * 4 * 2 * sizeof(float));
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    int error = 0;
    stream_ = pa_simple_new(nullptr, "recorder_delay", PA_STREAM_PLAYBACK, nullptr,
                            "reference click", &format, nullptr, &attr, &error);
    if (!stream_)
      std::fprintf(stderr, "recorder_delay: no playback stream: %s\n", pa_strerror(error));
  }
  ~PlaybackStream() {
    if (stream_)
      pa_simple_free(stream_);
  }
  PlaybackStream(const PlaybackStream&) = delete;
  PlaybackStream& operator=(const PlaybackStream&) = delete;

  bool open() const { return stream_ != nullptr; }
  bool write(const std::vector<float>& block) {
    int error = 0;
    return pa_simple_write(stream_, block.data(), block.size() * sizeof(float), &error) == 0;
  }
  // How long until what is written next is heard, in ms.
  double latencyMs() {
    int error = 0;
    const pa_usec_t usec = pa_simple_get_latency(stream_, &error);
    return double(usec) / 1000.0;
  }

private:
  pa_simple* stream_ = nullptr;
};

std::string joined(const char* name, const std::vector<double>& values) {
  std::string line = name;
  char figure[32];
  for (const double value : values) {
    std::snprintf(figure, sizeof figure, " %.3f", value);
    line += figure;
  }
  return line;
}

} // namespace

int main(int argc, char** argv) {
  const int clicks = argc > 1 ? std::atoi(argv[1]) : 20;
  if (clicks < 1 || clicks > 1000) {
    std::fprintf(stderr, "usage: recorder_delay [CLICKS 1..1000]\n");
    return 2;
  }
  SinkRecorder recorder;
  PlaybackStream stream;
  if (!stream.open())
    return 1;
  const std::vector<float> silence(BlockFrames * 2, 0.0f);
  std::vector<float> click(BlockFrames * 2);
  for (int frame = 0; frame < BlockFrames; ++frame)
    click[2 * frame] = click[2 * frame + 1] = 0.5f * float(std::sin(frame * 0.2));
  // Silence written at the pace the server takes it keeps the stream running; the
  // latency it tells is then that of a running stream, as a played key's is.
  const auto keepRunning = [&](double seconds) {
    for (int i = 0; i < int(seconds * Rate / BlockFrames); ++i)
      stream.write(silence);
  };
  keepRunning(1.0);
  std::vector<double> delays, latencies;
  for (int i = 0; i < clicks; ++i) {
    const std::size_t mark = recorder.position();
    if (!stream.write(click))
      break;
    // Told once the click is queued: the time until its end is heard, less its length.
    const double latency = stream.latencyMs() - 1000.0 * BlockFrames / Rate;
    keepRunning(0.4);
    const auto heard = onset(recorder.take(mark, 0.4));
    if (!heard)
      continue;
    delays.push_back(seconds(*heard) * 1000 - latency);
    latencies.push_back(latency);
    keepRunning(0.1);
  }
  std::printf("%s\n%s\n", joined("delay-ms", delays).c_str(),
              joined("latency-ms", latencies).c_str());
  return delays.empty() ? 1 : 0;
}
