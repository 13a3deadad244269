// Preloaded into a program that plays through FluidSynth (LD_PRELOAD), so that two
// programs can be timed alike without touching either. Each note-on, program change,
// soundfont load and audio driver start becomes one line on the file descriptor named by
// FLUID_CALL_PROBE_FD, and then goes on to FluidSynth unchanged:
//   note-on <CLOCK_MONOTONIC ns> <channel> <key> <velocity>
//   soundfont <id or -1> <path>
//   audio-driver <audio.driver> ok|failed
//   audio-stream pulseaudio ok|failed
//   program-change <CLOCK_MONOTONIC ns> <channel> <program>
//   x-button-press <CLOCK_MONOTONIC ns>
//   midi-in <CLOCK_MONOTONIC ns>
// The last is when a mouse button press came out of the program's X connection (both Qt 5
// and Qt 6 read it on a thread of their own with xcb), which splits a press's time into
// the X server's part and the program's.
// CLOCK_MONOTONIC is the clock of std::chrono::steady_clock: the presser's stamps and
// these compare directly. A midi-in is when a JACK MIDI event was read from one of the
// program's ports (RtMidi reads them on JACK's thread), which splits a MIDI keyboard's
// note the same way. Without the variable it only passes the calls on.
#include <fluidsynth.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {

int probeFd() {
  static const int fd = [] {
    const char* value = std::getenv("FLUID_CALL_PROBE_FD");
    return value && *value ? std::atoi(value) : -1;
  }();
  return fd;
}

long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One write per line: lines from several threads stay whole on a pipe.
void tell(const char* line, int length) {
  const int fd = probeFd();
  if (fd < 0 || length <= 0)
    return;
  const auto size = static_cast<std::size_t>(length);
  [[maybe_unused]] const ssize_t written = write(fd, line, size < 512 ? size : 511);
}

// The real function, FluidSynth's, libpulse's or xcb's own: the next definition after ours, or,
// when the library came in privately with a plugin (RTLD_LOCAL), the one in that loaded library.
// The probe links neither, so that it loads nothing the program would not.
template <typename Function>
Function real(const char* name, const char* library = "libfluidsynth.so.3") {
  void* symbol = dlsym(RTLD_NEXT, name);
  if (!symbol) {
    if (void* loaded = dlopen(library, RTLD_NOW | RTLD_NOLOAD))
      symbol = dlsym(loaded, name);
  }
  if (!symbol) {
    std::fprintf(stderr, "fluid_call_probe: %s not found\n", name);
    std::abort();
  }
  return reinterpret_cast<Function>(symbol);
}

void tellDriver(fluid_settings_t* settings, bool started) {
  char driver[64] = "?";
  using CopyStr = int (*)(fluid_settings_t*, const char*, char*, int);
  static const auto copyStr = real<CopyStr>("fluid_settings_copystr");
  copyStr(settings, "audio.driver", driver, sizeof driver);
  char line[128];
  tell(line,
       std::snprintf(line, sizeof line, "audio-driver %s %s\n", driver, started ? "ok" : "failed"));
}

// The first bytes of an X event as xcb hands it over. A GenericEvent (XInput 2, where Qt
// takes its mouse from) carries its own event type.
struct XEventStart {
  std::uint8_t responseType;
  std::uint8_t extension;
  std::uint16_t sequence;
  std::uint32_t length;
  std::uint16_t genericType;
};
constexpr int ButtonPress = 4;
constexpr int GenericEvent = 35;
constexpr int XInputButtonPress = 4;

void* tellButtonPress(void* event) {
  if (!event)
    return event;
  const auto* start = static_cast<const XEventStart*>(event);
  const int type = start->responseType & 0x7f;
  if (type == ButtonPress || (type == GenericEvent && start->genericType == XInputButtonPress)) {
    char line[64];
    tell(line, std::snprintf(line, sizeof line, "x-button-press %lld\n", monotonicNs()));
  }
  return event;
}

} // namespace

extern "C" {

int fluid_synth_noteon(fluid_synth_t* synth, int channel, int key, int velocity) {
  const long long now = monotonicNs();
  using NoteOn = int (*)(fluid_synth_t*, int, int, int);
  static const auto noteOn = real<NoteOn>("fluid_synth_noteon");
  char line[96];
  tell(line,
       std::snprintf(line, sizeof line, "note-on %lld %d %d %d\n", now, channel, key, velocity));
  return noteOn(synth, channel, key, velocity);
}

int fluid_synth_sfload(fluid_synth_t* synth, const char* path, int resetPresets) {
  using SfLoad = int (*)(fluid_synth_t*, const char*, int);
  static const auto sfLoad = real<SfLoad>("fluid_synth_sfload");
  const int id = sfLoad(synth, path, resetPresets);
  char line[480];
  tell(line, std::snprintf(line, sizeof line, "soundfont %d %s\n", id, path ? path : "(null)"));
  return id;
}

int fluid_synth_program_change(fluid_synth_t* synth, int channel, int program) {
  const long long now = monotonicNs();
  using ProgramChange = int (*)(fluid_synth_t*, int, int);
  static const auto programChange = real<ProgramChange>("fluid_synth_program_change");
  const int result = programChange(synth, channel, program);
  char line[96];
  tell(line,
       std::snprintf(line, sizeof line, "program-change %lld %d %d\n", now, channel, program));
  return result;
}

fluid_audio_driver_t* new_fluid_audio_driver(fluid_settings_t* settings, fluid_synth_t* synth) {
  using NewDriver = fluid_audio_driver_t* (*)(fluid_settings_t*, fluid_synth_t*);
  static const auto newDriver = real<NewDriver>("new_fluid_audio_driver");
  fluid_audio_driver_t* driver = newDriver(settings, synth);
  tellDriver(settings, driver != nullptr);
  return driver;
}

fluid_audio_driver_t* new_fluid_audio_driver2(fluid_settings_t* settings, fluid_audio_func_t render,
                                              void* data) {
  using NewDriver2 = fluid_audio_driver_t* (*)(fluid_settings_t*, fluid_audio_func_t, void*);
  static const auto newDriver2 = real<NewDriver2>("new_fluid_audio_driver2");
  fluid_audio_driver_t* driver = newDriver2(settings, render, data);
  tellDriver(settings, driver != nullptr);
  return driver;
}

// A PulseAudio playback stream, whoever opens it: FluidSynth's driver, or a program that
// plays its synthesizer's blocks itself (Sonvirel). The types are libpulse's, unnamed here.
int pa_stream_connect_playback(void* stream, const char* device, const void* attr, int flags,
                               const void* volume, void* syncWith) {
  using Connect = int (*)(void*, const char*, const void*, int, const void*, void*);
  static const auto connect = real<Connect>("pa_stream_connect_playback", "libpulse.so.0");
  const int result = connect(stream, device, attr, flags, volume, syncWith);
  char line[64];
  tell(line, std::snprintf(line, sizeof line, "audio-stream pulseaudio %s\n",
                           result == 0 ? "ok" : "failed"));
  return result;
}

int jack_midi_event_get(void* event, void* portBuffer, std::uint32_t index) {
  using Get = int (*)(void*, void*, std::uint32_t);
  static const auto get = real<Get>("jack_midi_event_get", "libjack.so.0");
  const int result = get(event, portBuffer, index);
  if (result == 0) {
    char line[64];
    tell(line, std::snprintf(line, sizeof line, "midi-in %lld\n", monotonicNs()));
  }
  return result;
}

using ReadEvent = void* (*)(void*);

void* xcb_wait_for_event(void* connection) {
  static const auto read = real<ReadEvent>("xcb_wait_for_event", "libxcb.so.1");
  return tellButtonPress(read(connection));
}

void* xcb_poll_for_event(void* connection) {
  static const auto read = real<ReadEvent>("xcb_poll_for_event", "libxcb.so.1");
  return tellButtonPress(read(connection));
}

void* xcb_poll_for_queued_event(void* connection) {
  static const auto read = real<ReadEvent>("xcb_poll_for_queued_event", "libxcb.so.1");
  return tellButtonPress(read(connection));
}

} // extern "C"
