// Starts a program and reports how long its window of a given name took to be mapped;
// then asks the window to close, as a window manager's close button does, and waits for
// the program to end. Output, one line:
//   mapped <milliseconds from just before the start> exit <the program's exit status>
//   timeout <seconds waited>               (no such window appeared)
//
//   map_waiter [--timeout S] NAME -- PROGRAM [ARGS...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Either title property, whatever its encoding; our name is plain ASCII.
bool HasName(Display* display, Window window, const std::string& name) {
  for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(display, property, False);
    if (XGetWindowProperty(display, window, atom, 0, 256, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success)
      continue;
    const bool same =
        data && format == 8 && std::string(reinterpret_cast<char*>(data), count) == name;
    if (data)
      XFree(data);
    if (same)
      return true;
  }
  return false;
}

// The first window mapped anywhere on the screen that carries the name, or 0 at the
// deadline.
Window AwaitMapped(Display* display, const std::string& name, Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && HasName(display, event.xmap.window, name))
        return event.xmap.window;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::max<long long>(1, left)));
  }
  return 0;
}

void AskToClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// The exit status, after asking nicely and then less so.
int Reap(pid_t child) {
  int status = 0;
  const auto start = Clock::now();
  int signalSent = 0;
  for (;;) {
    if (waitpid(child, &status, WNOHANG) == child)
      break;
    const auto waited = Clock::now() - start;
    if (signalSent == 0 && waited > std::chrono::seconds(10)) {
      kill(-child, SIGTERM);
      signalSent = SIGTERM;
    } else if (signalSent == SIGTERM && waited > std::chrono::seconds(15)) {
      kill(-child, SIGKILL);
      signalSent = SIGKILL;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int main(int argc, char** argv) {
  int timeout = 30;
  int arg = 1;
  if (arg + 1 < argc && !std::strcmp(argv[arg], "--timeout")) {
    timeout = std::atoi(argv[arg + 1]);
    arg += 2;
  }
  if (argc - arg < 3 || std::strcmp(argv[arg + 1], "--")) {
    std::fprintf(stderr, "usage: %s [--timeout S] NAME -- PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const std::string name = argv[arg];
  char** command = argv + arg + 2;

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "map_waiter: cannot open the X display\n");
    return 2;
  }
  // Listening before the program starts: no map can slip past.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0); // its own group, so that a stuck program goes with its wrapper
    execvp(command[0], command);
    std::perror("map_waiter: exec");
    _exit(127);
  }
  if (child < 0) {
    std::perror("map_waiter: fork");
    return 2;
  }
  const Window window = AwaitMapped(display, name, start + std::chrono::seconds(timeout));
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (!window) {
    kill(-child, SIGTERM);
    Reap(child);
    std::printf("timeout %d\n", timeout);
    return 1;
  }
  AskToClose(display, window);
  const int status = Reap(child);
  std::printf("mapped %.1f exit %d\n", ms, status);
  XCloseDisplay(display);
  return 0;
}
