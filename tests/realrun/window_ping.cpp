// How long a window's program keeps the X server waiting: sends the window a _NET_WM_PING
// every 20 ms for SECONDS and prints the longest wait for its answer, as a window manager
// that judges a program "not responding" would see it.
//
//   window_ping WINDOW_ID SECONDS      prints "longest N ms over K pings"
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_ping WINDOW_ID SECONDS\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const long seconds = std::atol(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_ping: no display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  // The answer is the same event sent back to the root window, for whoever watches its
  // structure.
  XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  const long end = NowMs() + seconds * 1000;
  long longest = 0;
  int pings = 0;
  for (unsigned long serial = 1; NowMs() < end; ++serial) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = static_cast<long>(serial);  // the "timestamp" that comes back
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    const long sent = NowMs();
    bool answered = false;
    while (!answered) {
      while (!answered && XPending(display)) {
        XEvent reply;
        XNextEvent(display, &reply);
        answered = reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                   static_cast<Atom>(reply.xclient.data.l[0]) == ping &&
                   static_cast<unsigned long>(reply.xclient.data.l[1]) == serial;
      }
      if (answered) break;
      const long left = end + 10000 - NowMs();  // a program that never answers ends the probe
      if (left <= 0) break;
      pollfd fd{ConnectionNumber(display), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left < 100 ? left : 100));
    }
    const long waited = NowMs() - sent;
    if (waited > longest) longest = waited;
    ++pings;
    if (!answered) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::printf("longest %ld ms over %d pings\n", longest, pings);
  XCloseDisplay(display);
  return 0;
}
