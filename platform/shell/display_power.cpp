// The display power escapes of ExtEscape. Without DPMS on the X server the power escapes
// are answered as not supported and nothing changes.
#include <cstring>

#include "shell_services.h"
#include "x11_desktop.h"

namespace ce::shell {
namespace {

// DisplayEscape picks a handler by escape code, and FillDisplayPower puts it in the service table.
// The handlers copy the caller's buffers with memcpy, so alignment does not matter. Get and set
// return 1 for done, 0 for unsupported and -1 for a missing or short buffer; set also returns -1
// for a state out of range or a failed change.
int QuerySupport(int inSize, const char* in) {
  int escape = 0;
  if (!in || inSize < static_cast<int>(sizeof escape)) return 0;
  std::memcpy(&escape, in, sizeof escape);
  if (escape == QUERYESCSUPPORT) return 1;
  if (escape != SETPOWERMANAGEMENT && escape != GETPOWERMANAGEMENT) return 0;
  return X11HasDpms() ? 1 : 0;
}

int GetPower(int outSize, char* out) {
  VIDEO_POWER_MANAGEMENT power;
  if (!out || outSize < static_cast<int>(sizeof power)) return -1;
  std::optional<X11PowerLevel> level = X11GetPowerLevel();
  if (!level) return 0;
  power.Length = sizeof power;
  power.DPMSVersion = 1;
  // X11PowerLevel counts from On = 0 in the order of the VideoPower values, so Standby (1) becomes
  // VideoPowerOn + 1; SetPower subtracts the same base.
  power.PowerState = static_cast<ULONG>(VideoPowerOn + static_cast<int>(*level));
  std::memcpy(out, &power, sizeof power);
  return 1;
}

int SetPower(int inSize, const char* in) {
  VIDEO_POWER_MANAGEMENT power;
  if (!in || inSize < static_cast<int>(sizeof power)) return -1;
  std::memcpy(&power, in, sizeof power);
  // Tested before DPMS, so a bad state gives -1 on any server and the cast below stays within
  // X11PowerLevel.
  if (power.PowerState < VideoPowerOn || power.PowerState > VideoPowerOff) return -1;
  if (!X11HasDpms()) return 0;
  return X11SetPowerLevel(static_cast<X11PowerLevel>(power.PowerState - VideoPowerOn)) ? 1 : -1;
}

int DisplayEscape(int escape, int inSize, const char* in, int outSize, char* out) {
  switch (escape) {
    case QUERYESCSUPPORT: return QuerySupport(inSize, in);
    case GETPOWERMANAGEMENT: return GetPower(outSize, out);
    case SETPOWERMANAGEMENT: return SetPower(inSize, in);
    default: return 0;
  }
}

}  // namespace

void FillDisplayPower(ServiceOps& services) { services.display_escape = DisplayEscape; }

}  // namespace ce::shell
