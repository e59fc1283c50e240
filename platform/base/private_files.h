// The layer's rules for opening its own files: folders only this user may touch, files
// kept only when they are regular, stable hashes for file names. They need nothing but
// the system, so every module may use them (the store, the sounds, the run-at-time
// entries, the single-instance sockets and locks).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace ce {

// The layer's folder of state: $XDG_STATE_HOME/quorlane (~/.local/state/quorlane when
// unset), read afresh on every call. Every process of the user finds the same one: the
// run-at-time entries live there.
std::string LayerStateFolder();

// Makes `path` a folder of ours closed to others (0700), creating it when missing.
// False (errno set) when it exists as something else: not a folder, a link, or a folder
// of another user, which could let them see or choose what we read.
bool EnsurePrivateFolder(const std::string& path);

// Opens `path` without waiting (a FIFO or a device could block the open or every read)
// and keeps it only when it is a regular file; anything else is closed again and -1
// returned with errno ENXIO. `flags` are open(2)'s; O_CLOEXEC is always added.
int OpenRegularFile(const std::string& path, int flags, mode_t mode = 0);
// True when `path` names a regular file (no link followed); the reason in errno when not.
bool IsRegularFile(const std::string& path);

// Reads `fd` to its end into `out` (appended), retrying interrupted reads; false on a
// read error, with errno set and what was read before it kept.
bool ReadToEnd(int fd, std::string& out);

// A hash that is the same in every build and process (FNV-1a), for file names.
uint64_t StableHash64(const std::string& text);
std::string StableHashHex(const std::string& text);

}  // namespace ce
