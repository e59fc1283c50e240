// Looking for the display server before Qt does: Qt aborts when it cannot connect.
#include "qt_display_reach.h"

#include <xcb/xcb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace ce::qt {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Kept open until Qt has its own connection: an X server whose last client leaves resets
// itself, and Qt's connection would meet the server in the middle of that. The setup
// handshake alone makes us a client the server counts; Xlib's own start (extensions,
// keyboard, locale) would only lengthen the start.
xcb_connection_t* g_probe = nullptr;

bool XServerAnswers() {
  if (Variable("DISPLAY").empty()) return false;
  if (!g_probe) {
    g_probe = xcb_connect(nullptr, nullptr);
    // A failed connection is an object too, to be freed; only a live one is kept.
    if (xcb_connection_has_error(g_probe)) {
      xcb_disconnect(g_probe);
      g_probe = nullptr;
    }
  }
  return g_probe != nullptr;
}

bool WaylandServerAnswers() {
  std::string name = Variable("WAYLAND_DISPLAY");
  if (name.empty()) return false;
  if (name[0] != '/') name = Variable("XDG_RUNTIME_DIR") + "/" + name;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (name.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answers;
}

}  // namespace

void ReleaseDisplayProbe() {
  if (g_probe) xcb_disconnect(g_probe);
  g_probe = nullptr;
}

std::string UnreachableDisplay() {
  const std::string platform = Variable("QT_QPA_PLATFORM");
  if (platform.rfind("xcb", 0) == 0) return XServerAnswers() ? "" : "DISPLAY=" + Variable("DISPLAY");
  if (platform.rfind("wayland", 0) == 0)
    return WaylandServerAnswers() ? "" : "WAYLAND_DISPLAY=" + Variable("WAYLAND_DISPLAY");
  if (!platform.empty() || XServerAnswers()) return "";
  // Without a choice Qt takes X11; a live Wayland server alone is taken instead.
  if (WaylandServerAnswers()) {
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    return "";
  }
  std::string named;
  if (!Variable("DISPLAY").empty()) named = "DISPLAY=" + Variable("DISPLAY");
  if (!Variable("WAYLAND_DISPLAY").empty())
    named += (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + Variable("WAYLAND_DISPLAY");
  return named;
}

}  // namespace ce::qt
