// When a window's drawings reach the X server: every damage of the top-level window
// titled TITLE (XDamage), as wall-clock milliseconds, one a line, for SECONDS.
//
//   damage_watch TITLE SECONDS
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double WallMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// Compares the title, exactly, with the direct children of the root window only; the first match
// ends the search. Returns 0 when the query fails or nothing matches.
Window FindTitled(Display* display, const char* title) {
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name && std::strcmp(name, title) == 0) found = children[i];
    if (name) XFree(name);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: damage_watch TITLE SECONDS\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  int damageEvent = 0, damageError = 0;
  if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fprintf(stderr, "damage_watch: no X display with the DAMAGE extension\n");
    return 1;
  }
  Window window = FindTitled(display, argv[1]);
  if (!window) {
    std::fprintf(stderr, "damage_watch: no window titled %s\n", argv[1]);
    return 1;
  }
  // At this report level an event comes only when the damage region goes from empty to non-empty,
  // so the loop has to empty it after each one.
  Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
  XSync(display, False);
  const double end = WallMs() + std::atof(argv[2]) * 1000;
  const int fd = ConnectionNumber(display);
  while (WallMs() < end) {
    // Xlib's queue is drained before select: events already read into it would not make the socket
    // readable again.
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != damageEvent + XDamageNotify) continue;
      std::printf("%.1f\n", WallMs());
      // Empties the region; without this the first damage would be the last one reported.
      XDamageSubtract(display, damage, None, None);
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    // Caps the sleep at 50 ms, so the end time is noticed even when nothing is drawn. select may
    // change both arguments, hence they are rebuilt on each pass.
    timeval wait{0, 50000};
    select(fd + 1, &readable, nullptr, nullptr, &wait);
  }
  std::fflush(stdout);
  XDamageDestroy(display, damage);
  XCloseDisplay(display);
  return 0;
}
