// Start-up time as a person sees it: from exec of a program to its first top-level window
// titled TITLE mapped on the X server in DISPLAY, and to its first frame with content there:
// the first damage (XDamage) after which the window's pixels are not all one colour. Some
// toolkits first clear the window to its background (a damage with nothing to see), so the
// first damage alone would count a blank frame as drawn. Each start begins at a random phase of the wall-clock
// second, so a start-up that waits for a second boundary shows its whole spread. The
// program is ended after each start.
//
//   first_map RUNS TITLE PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// Sleeps until `phaseMs` past a wall-clock second.
void SleepToPhase(int phaseMs) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  long intoSecond = now.tv_nsec / 1000000;
  long wait = (phaseMs - intoSecond + 1000) % 1000;
  usleep(static_cast<useconds_t>(wait * 1000));
}

// Whether the window shows anything beyond one uniform colour (a cleared background).
bool HasContent(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.width <= 0 || attributes.height <= 0)
    return false;
  XImage* image =
      XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long first = XGetPixel(image, 0, 0);
  bool content = false;
  for (int y = 0; y < image->height && !content; ++y)
    for (int x = 0; x < image->width && !content; ++x) content = XGetPixel(image, x, y) != first;
  XDestroyImage(image);
  return content;
}

bool Titled(Display* display, Window window, const char* title) {
  char* name = nullptr;
  bool same = XFetchName(display, window, &name) && name && std::strcmp(name, title) == 0;
  if (name) XFree(name);
  return same;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }  // windows may go while we look

struct Start {
  double mapped = -1;
  double painted = -1;
};

// Waits up to 10 s for the titled window to be mapped and drawn with content.
Start WaitForFrame(Display* display, int damageEvent, const char* title, double started) {
  Start start;
  std::map<Window, Damage> watched;
  Window frame = 0;
  while (NowMs() - started < 10000 && start.painted < 0) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify) {
        // Watched from its creation: its first drawing may come before we see the map.
        watched[event.xcreatewindow.window] =
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
      } else if (event.type == MapNotify && start.mapped < 0 && Titled(display, event.xmap.window, title)) {
        start.mapped = NowMs() - started;
        frame = event.xmap.window;
      } else if (event.type == damageEvent + XDamageNotify) {
        auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
        const double at = NowMs() - started;  // before the look at its pixels, which takes a while
        XDamageSubtract(display, notify->damage, None, None);
        if (frame && notify->drawable == frame && HasContent(display, frame)) start.painted = at;
      }
    }
    usleep(100);
  }
  for (auto& [window, damage] : watched) XDamageDestroy(display, damage);
  XSync(display, False);
  return start;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: first_map RUNS TITLE PROGRAM [ARGS...]\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  Display* display = XOpenDisplay(nullptr);
  int damageEvent = 0, damageError = 0;
  if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "first_map: no X display with the DAMAGE extension\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  std::mt19937 random(std::random_device{}());
  std::vector<double> mapped, painted;
  for (int i = 0; i < runs; ++i) {
    SleepToPhase(std::uniform_int_distribution<int>(0, 999)(random));
    const double started = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
      execv(argv[3], argv + 3);
      _exit(127);
    }
    const Start start = WaitForFrame(display, damageEvent, argv[2], started);
    // Let it finish its start-up before it is ended, so the next run starts clean.
    usleep(1500000);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (start.mapped >= 0) mapped.push_back(start.mapped);
    if (start.painted >= 0) painted.push_back(start.painted);
  }
  XCloseDisplay(display);
  if (painted.empty()) {
    std::fprintf(stderr, "first_map: no window titled %s was drawn\n", argv[2]);
    return 1;
  }
  std::printf("%s exec to frame mapped over %zu of %d starts: median %.1f ms, worst %.1f ms\n", argv[2],
              mapped.size(), runs, Median(mapped), *std::max_element(mapped.begin(), mapped.end()));
  std::printf("%s exec to first frame with content over %zu of %d starts: median %.1f ms, worst %.1f ms, best %.1f ms\n",
              argv[2], painted.size(), runs, Median(painted), *std::max_element(painted.begin(), painted.end()),
              *std::min_element(painted.begin(), painted.end()));
  std::printf("RESULT|%s exec to first frame mapped and drawn|%.1f ms|%.1f ms|%zu runs\n", argv[2], Median(painted),
              *std::max_element(painted.begin(), painted.end()), painted.size());
  return painted.size() == static_cast<size_t>(runs) ? 0 : 1;
}
