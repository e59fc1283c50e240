// The store as held in memory, its text form and its file. Internal to registry/.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "windef.h"

namespace ce::registry {

struct StoredValue {
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct StoredKey {
  std::u16string path;  // full path, as first written
  std::vector<StoredValue> values;

  const StoredValue* FindValue(const std::u16string& name) const;
  void SetValue(StoredValue value);
  bool DeleteValue(const std::u16string& name);
};

struct Store {
  std::vector<StoredKey> keys;

  const StoredKey* FindKey(const std::u16string& path) const;
  StoredKey& FindOrAddKey(const std::u16string& path);
};

// Names of keys and values compare without regard to case.
bool SameName(const std::u16string& a, const std::u16string& b);
// The form two names that are the same have in common.
std::u16string FoldedName(const std::u16string& name);

// Text form. Parse returns false (and `error` says why) for a file that is not a store.
bool ParseStore(const std::string& text, Store& store, std::string& error);
std::string SerializeStore(const Store& store);
// One value as the file writes it ("Name"=dword:00000032).
std::string ValueText(const StoredValue& value);

// Strict UTF-8 <-> UTF-16; false on malformed input.
bool Utf8ToUtf16(const std::string& in, std::u16string& out);
bool Utf16ToUtf8(const std::u16string& in, std::string& out);

// The store file under its lock. ReadCurrentStore takes the shared lock (and reads
// without it when the lock cannot be had); a damaged file is set aside, and a damaged,
// unreadable or missing file gives an empty store. The parse of an unchanged file is
// kept and shared. CommitStore takes the exclusive lock, reads the current file, lets
// `edit` change a copy and replaces the file whole; false when the new file could not be
// written (the old one is then left as it was).
std::shared_ptr<const Store> ReadCurrentStore();
Store ReadStore();
// Reads the store without its lock, which our own writer may hold through its flush:
// every save renames a whole new file into place, so the file read is one whole save. A
// damaged or unreadable file goes the locked way of ReadCurrentStore, which may wait.
std::shared_ptr<const Store> ReadCurrentStoreWithoutLockWhenSound();
// Every outcome is noted for the person (registry_save_notice.h).
bool CommitStore(const std::function<void(Store&)>& edit);

}  // namespace ce::registry
