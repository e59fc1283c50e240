// Start-up time: from exec of a program to the map of its first top-level window titled
// TITLE on the X server in DISPLAY, over repeated starts; the program is ended after each.
//
//   first_map RUNS TITLE PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

bool Titled(Display* display, Window window, const char* title) {
  char* name = nullptr;
  bool same = XFetchName(display, window, &name) && name && std::strcmp(name, title) == 0;
  if (name) XFree(name);
  return same;
}

// Waits up to 10 s for a mapped window titled `title`; the delay in ms, or -1.
double WaitForMap(Display* display, const char* title, double started) {
  while (NowMs() - started < 10000) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && Titled(display, event.xmap.window, title)) return NowMs() - started;
    }
    usleep(200);
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: first_map RUNS TITLE PROGRAM [ARGS...]\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "first_map: no X display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  std::vector<double> delays;
  for (int i = 0; i < runs; ++i) {
    const double started = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
      execv(argv[3], argv + 3);
      _exit(127);
    }
    const double delay = WaitForMap(display, argv[2], started);
    // Let it finish its start-up before it is ended, so the next run starts clean.
    usleep(1500000);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (delay >= 0) delays.push_back(delay);
  }
  XCloseDisplay(display);
  if (delays.empty()) {
    std::fprintf(stderr, "first_map: no window titled %s appeared\n", argv[2]);
    return 1;
  }
  std::sort(delays.begin(), delays.end());
  std::printf("%s exec to first frame mapped over %zu of %d starts: median %.1f ms, worst %.1f ms, best %.1f ms\n",
              argv[2], delays.size(), runs, delays[delays.size() / 2], delays.back(), delays.front());
  std::printf("RESULT|%s exec to frame mapped|%.1f ms|%.1f ms|%zu runs\n", argv[2], delays[delays.size() / 2],
              delays.back(), delays.size());
  return delays.size() == static_cast<size_t>(runs) ? 0 : 1;
}
