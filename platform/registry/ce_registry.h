// The layer's registry store: HKEY_CURRENT_USER kept in one text file shared by both
// programs. Internal to the layer (the headless driver lists it, tests inspect it).
#pragma once

#include <string>
#include <vector>

#include "windef.h"

namespace ce::registry {

// One stored value. `key` is the full path, "HKEY_CURRENT_USER\Software\...".
struct RegistryEntry {
  std::u16string key;
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

// The store file: $XDG_CONFIG_HOME/quorlane/registry/HKEY_CURRENT_USER.reg (~/.config when
// XDG_CONFIG_HOME is unset), read afresh on every call so tests may point it elsewhere.
std::string StoreFilePath();

// Every value of the store, keys and values in stored order (read under the shared lock).
std::vector<RegistryEntry> ListRegistryValues();

// One line for `show registry`: `KEY\NAME REG_DWORD 0x0000001e`, `KEY\NAME REG_SZ "text"`
// (text escaped with \n, \" and \\), other types `KEY\NAME REG_<type> hex:01,02`.
std::string FormatRegistryEntry(const RegistryEntry& entry);

// A save that failed while the program ended on a signal (no box then: the end is bounded):
// kept, with `why`, in the state folder for the next start.
void NoteUnsavedAtEnd(const std::string& why);
// What an earlier run noted, forgotten once read; empty when it noted nothing.
std::string TakeUnsavedAtEnd();

}  // namespace ce::registry
