// The alarm-clock timer and the capability kept for it. The capability calls are made
// directly (capget/capset, prctl) so the service needs no library for them.
#include "wake_timer.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <ctime>

namespace ce::runat {
namespace {

constexpr uint64_t Bit(int capability) { return uint64_t{1} << capability; }

bool ReadCapabilities(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, data) == 0;
}

uint64_t Joined(uint32_t low, uint32_t high) { return uint64_t{low} | (uint64_t{high} << 32); }

// Lowers the sets to `keep` (a set can only shrink, so this never adds anything).
void KeepOnlyCapabilities(uint64_t keep) {
  __user_cap_data_struct data[2]{};
  if (!ReadCapabilities(data)) return;
  uint64_t permitted = Joined(data[0].permitted, data[1].permitted) & keep;
  uint64_t effective = Joined(data[0].effective, data[1].effective) & permitted;
  for (int i = 0; i < 2; ++i) {
    data[i].permitted = uint32_t(permitted >> (32 * i));
    data[i].effective = uint32_t(effective >> (32 * i));
    data[i].inheritable = 0;
  }
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  syscall(SYS_capset, &header, data);
  prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
}

}  // namespace

WallTimer CreateWallTimer() {
  WallTimer timer;
  timer.fd = timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC | TFD_NONBLOCK);
  timer.wakesMachine = timer.fd >= 0;
  // Without CAP_WAKE_ALARM (EPERM) the plain wall clock, which still follows clock changes
  // but lets a suspended machine sleep through the entry.
  if (timer.fd < 0) timer.fd = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
  KeepOnlyCapabilities(timer.wakesMachine ? Bit(CAP_WAKE_ALARM) : 0);
  return timer;
}

bool ArmWallTimer(int fd, int64_t dueMs) {
  itimerspec dueSpec{};
  dueSpec.it_value.tv_sec = static_cast<time_t>(dueMs / 1000);
  dueSpec.it_value.tv_nsec = static_cast<long>(dueMs % 1000) * 1000000;
  if (dueSpec.it_value.tv_sec == 0 && dueSpec.it_value.tv_nsec == 0) dueSpec.it_value.tv_nsec = 1;
  // Cancel-on-set: a clock set while we sleep ends the wait so the entries are re-read.
  return timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &dueSpec, nullptr) == 0;
}

const char* WallClockName(bool wakesMachine) {
  return wakesMachine ? "CLOCK_REALTIME_ALARM" : "CLOCK_REALTIME";
}

bool CanUseAlarmClock() {
  int fd = timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace ce::runat
