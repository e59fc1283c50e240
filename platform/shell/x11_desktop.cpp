// Screen saver and DPMS requests on short-lived X connections.
#include "x11_desktop.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

#include <cstdlib>

namespace ce::shell {
namespace {

int g_errors = 0;

int CountError(Display*, XErrorEvent*) {
  ++g_errors;
  return 0;
}

// A connection to DISPLAY whose X errors are counted instead of ending the process.
class Connection {
 public:
  Connection() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return;
    display_ = XOpenDisplay(name);
    if (display_) previous_ = XSetErrorHandler(CountError);
  }
  ~Connection() {
    if (!display_) return;
    XSync(display_, False);
    XSetErrorHandler(previous_);
    XCloseDisplay(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* get() const { return display_; }
  bool HasDpms() const {
    int event = 0, error = 0;
    return display_ && DPMSQueryExtension(display_, &event, &error) && DPMSCapable(display_);
  }
  // False when a request since the last sync failed.
  bool Sync() {
    const int before = g_errors;
    XSync(display_, False);
    return g_errors == before;
  }

 private:
  Display* display_ = nullptr;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

}  // namespace

bool X11ResetScreenSaver() {
  Connection x;
  if (!x.get()) return false;
  XForceScreenSaver(x.get(), ScreenSaverReset);
  return x.Sync();
}

bool X11HasDpms() {
  Connection x;
  return x.HasDpms();
}

std::optional<X11PowerLevel> X11GetPowerLevel() {
  Connection x;
  if (!x.HasDpms()) return std::nullopt;
  CARD16 level = DPMSModeOn;
  BOOL enabled = False;
  if (!DPMSInfo(x.get(), &level, &enabled)) return std::nullopt;
  if (!enabled) return X11PowerLevel::On;  // DPMS disabled: the display never powers down
  switch (level) {
    case DPMSModeStandby: return X11PowerLevel::Standby;
    case DPMSModeSuspend: return X11PowerLevel::Suspend;
    case DPMSModeOff: return X11PowerLevel::Off;
    default: return X11PowerLevel::On;
  }
}

bool X11SetPowerLevel(X11PowerLevel wanted) {
  Connection x;
  if (!x.HasDpms()) return false;
  CARD16 level = DPMSModeOn;
  switch (wanted) {
    case X11PowerLevel::On: level = DPMSModeOn; break;
    case X11PowerLevel::Standby: level = DPMSModeStandby; break;
    case X11PowerLevel::Suspend: level = DPMSModeSuspend; break;
    case X11PowerLevel::Off: level = DPMSModeOff; break;
  }
  CARD16 current = DPMSModeOn;
  BOOL enabled = False;
  DPMSInfo(x.get(), &current, &enabled);
  // Forcing a level needs DPMS enabled; while it is disabled the display stays on anyway.
  if (enabled) DPMSForceLevel(x.get(), level);
  if (wanted == X11PowerLevel::On) XForceScreenSaver(x.get(), ScreenSaverReset);
  return x.Sync();
}

}  // namespace ce::shell
