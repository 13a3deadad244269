#include "sink_recorder.h"

#include "sound_checks.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sonvirel::desktop {

double seconds(std::size_t frames) { return double(frames) / SinkRecorder::Rate; }
std::size_t frames(double seconds) { return std::size_t(seconds * SinkRecorder::Rate); }

void awaitQuiet(SinkRecorder& recorder, std::chrono::milliseconds most) {
  constexpr std::chrono::milliseconds Block(100);
  for (std::chrono::milliseconds waited(0); waited < most; waited += Block) {
    if (loudest(recorder.take(recorder.position(), std::chrono::duration<double>(Block).count())) <
        Silence)
      return;
  }
}

SinkRecorder::SinkRecorder() { startParec(); }

SinkRecorder::~SinkRecorder() { stopParec(); }

void SinkRecorder::startParec() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0)
    return;
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    const int devNull = ::open("/dev/null", O_WRONLY);
    dup2(devNull, STDERR_FILENO);
    // Not shorter than PipeWire's default period (21.3 ms): PipeWire runs its whole graph
    // at the shortest latency a client asks for, and a recorder asking for 10 ms made every
    // player run at 5.3 ms periods, which the players alone never ask for.
    execlp("parec", "parec", "--device=heard.monitor", "--format=float32le", "--rate=48000",
           "--channels=2", "--raw", "--latency-msec=25", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  if (child < 0) {
    close(pipeFds[0]);
    return;
  }
  parec_ = child;
  {
    std::lock_guard lock(mutex_);
    ended_ = false;
  }
  reader_ = std::thread([this, fd = pipeFds[0]] { read(fd); });
}

void SinkRecorder::stopParec() {
  if (parec_ > 0) {
    kill(parec_, SIGTERM);
    waitpid(parec_, nullptr, 0);
    parec_ = -1;
  }
  if (reader_.joinable())
    reader_.join();
}

void SinkRecorder::reconnect() {
  stopParec();
  startParec();
}

void SinkRecorder::read(int fd) {
  std::vector<char> buffer(8192);
  std::vector<char> partial;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got <= 0)
      break;
    partial.insert(partial.end(), buffer.begin(), buffer.begin() + got);
    const std::size_t whole = partial.size() / 8 * 8; // two float channels per frame
    std::lock_guard lock(mutex_);
    const std::size_t at = interleaved_.size();
    interleaved_.resize(at + whole / sizeof(float));
    std::memcpy(interleaved_.data() + at, partial.data(), whole);
    partial.erase(partial.begin(), partial.begin() + long(whole));
    grown_.notify_all();
  }
  close(fd);
  std::lock_guard lock(mutex_);
  ended_ = true;
  grown_.notify_all();
}

std::size_t SinkRecorder::position() {
  std::lock_guard lock(mutex_);
  return interleaved_.size() / 2;
}

test::Stereo SinkRecorder::take(std::size_t from, double length) {
  const std::size_t until = from + frames(length);
  std::unique_lock lock(mutex_);
  // The sound comes in real time, with some slack for the server's buffering.
  grown_.wait_for(lock, std::chrono::duration<double>(length + 2.0),
                  [&] { return ended_ || interleaved_.size() / 2 >= until; });
  test::Stereo sound;
  const std::size_t end = std::min(until, interleaved_.size() / 2);
  for (std::size_t frame = from; frame < end; ++frame) {
    sound.left.push_back(interleaved_[2 * frame]);
    sound.right.push_back(interleaved_[2 * frame + 1]);
  }
  return sound;
}

} // namespace sonvirel::desktop
