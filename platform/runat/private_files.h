// Small helpers for the layer's files that only this user may touch (run-at-time
// entries, single-instance sockets and locks).
#pragma once

#include <cstdint>
#include <string>

namespace ce {

// Makes `path` a folder of ours closed to others (0700), creating it when missing.
// False (errno set) when it exists as something else: not a folder, a link, or a folder
// of another user, which could let them see or choose what we read.
bool EnsurePrivateFolder(const std::string& path);

// A hash that is the same in every build and process (FNV-1a), for file names.
uint64_t StableHash64(const std::string& text);
std::string StableHashHex(const std::string& text);

}  // namespace ce
