// A zone file (the TZif format of the zone database) read by us, for a process whose C
// library refuses the file: a privileged one (the run-at-time service with its file
// capability) reads no file outside the zone database, but the unprivileged programs do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ce {

struct ZoneFileRules {
  struct Kind {
    int32_t offsetSeconds = 0;  // local time minus UTC
    std::string abbreviation;
  };
  std::vector<int64_t> transitions;  // UTC seconds, ascending
  std::vector<uint8_t> kindAfter;    // the kind in force from each transition on
  std::vector<Kind> kinds;           // at least one; the first holds before any transition
  // The POSIX rule in force after the last transition ("EST5EDT,M3.2.0,M11.1.0"); empty
  // when the last transition's kind holds for ever.
  std::string ruleAfter;

  // The kind in force at `utcSeconds`; nothing when the rule after the table decides.
  const Kind* KindAt(int64_t utcSeconds) const;
};

// Reads and checks the file; nothing when it is not a regular file of the format, or
// anything in it is out of range. Never blocks on a FIFO or device and reads at most a
// bounded size.
std::optional<ZoneFileRules> ReadZoneFile(const std::string& path);

}  // namespace ce
