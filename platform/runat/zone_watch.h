// Tells the service when the time zone changed, so its wall-clock entries are read by the
// new zone: the zone's file (/etc/localtime, or the file the TZ it was started with
// names) replaced or rewritten, or timedated announcing a change on the system bus.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace ce::runat {

class ZoneWatch {
 public:
  ZoneWatch();
  ~ZoneWatch();
  ZoneWatch(const ZoneWatch&) = delete;
  ZoneWatch& operator=(const ZoneWatch&) = delete;

  // The descriptors to wait on; any may be missing (no bus, no zone file).
  std::vector<int> Descriptors() const;
  // Consumes what arrived; true when the zone may have changed (it is then read again).
  bool TakeZoneChange();

 private:
  int files_ = -1;
  std::set<std::string> names_;  // the file names in the watched folders that count
  int connecting_ = -1;  // readable once the bus's connection is made or failed
  void* bus_ = nullptr;  // DBusConnection
};

}  // namespace ce::runat
