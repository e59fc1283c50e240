// The registry calls on HKEY_CURRENT_USER. An open key reads from a snapshot of the store
// taken when it was opened, plus its own writes; the writes reach the file, whole, when the
// key is flushed or closed.
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "ce_trace.h"
#include "cestring.h"
#include "registry_model.h"
#include "registry_save_notice.h"
#include "registry_writer.h"
#include "winreg.h"

namespace ce::registry {

namespace {

constexpr const char16_t* kRootPath = u"HKEY_CURRENT_USER";
constexpr DWORD kMaxValueBytes = 1 << 20;

struct PendingEdit {
  std::u16string name;
  std::optional<StoredValue> value;  // empty: delete
};

struct OpenKey {
  StoredKey view;  // snapshot with this handle's writes applied
  bool create = false;
  std::vector<PendingEdit> pending;
};

std::mutex gMutex;
std::map<uintptr_t, OpenKey> gOpenKeys;
uintptr_t gNextHandle = 0x1000;

bool IsCleanName(const char16_t* name) {
  std::u16string text(name);
  std::string utf8;
  if (!Utf16ToUtf8(text, utf8)) return false;
  for (char16_t c : text) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

// The full path of `sub` under `parent`, or nothing for a bad handle or name.
std::optional<std::u16string> ResolvePath(HKEY parent, LPCWSTR sub) {
  std::u16string path;
  if (parent == HKEY_CURRENT_USER) {
    path = kRootPath;
  } else {
    auto it = gOpenKeys.find(reinterpret_cast<uintptr_t>(parent));
    if (it == gOpenKeys.end()) return std::nullopt;
    path = it->second.view.path;
  }
  if (sub == nullptr) return path;
  if (!IsCleanName(sub)) return std::nullopt;
  // Empty parts (leading, trailing or doubled separators) are dropped.
  std::u16string part;
  for (const char16_t* p = sub;; ++p) {
    if (*p == u'\\' || *p == 0) {
      if (!part.empty()) path += u"\\" + part;
      part.clear();
      if (*p == 0) break;
    } else {
      part.push_back(*p);
    }
  }
  return path;
}

OpenKey* FindOpenKey(HKEY key) {
  auto it = gOpenKeys.find(reinterpret_cast<uintptr_t>(key));
  return it == gOpenKeys.end() ? nullptr : &it->second;
}

HKEY AddOpenKey(OpenKey key) {
  const uintptr_t handle = gNextHandle;
  gNextHandle += 4;  // the low two bits of a handle stay free
  gOpenKeys.emplace(handle, std::move(key));
  return reinterpret_cast<HKEY>(handle);
}

LONG Commit(OpenKey& key) {
  if (!key.create && key.pending.empty()) return ERROR_SUCCESS;
  // A copy: the writer may apply it after the key is gone.
  const bool ok = CommitOrQueue([path = key.view.path, edits = key.pending](Store& store) {
    StoredKey& stored = store.FindOrAddKey(path);
    for (const PendingEdit& edit : edits) {
      if (edit.value) {
        stored.SetValue(*edit.value);
      } else {
        stored.DeleteValue(edit.name);
      }
    }
  });
  if (!ok) return ERROR_ACCESS_DENIED;
  key.create = false;
  key.pending.clear();
  return ERROR_SUCCESS;
}

LONG OpenOrCreate(HKEY parent, LPCWSTR sub, bool create, HKEY* result, LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::lock_guard<std::mutex> guard(gMutex);
  const std::optional<std::u16string> path = ResolvePath(parent, sub);
  if (!path) return parent == HKEY_CURRENT_USER || FindOpenKey(parent) ? ERROR_INVALID_PARAMETER
                                                                         : ERROR_INVALID_HANDLE;
  const std::shared_ptr<const Store> store = ReadStoreWithQueued();
  OpenKey key;
  if (const StoredKey* found = store->FindKey(*path)) {
    key.view = *found;
  } else if (create) {
    key.view.path = *path;
    key.create = true;
  } else if (SameName(*path, kRootPath)) {
    key.view.path = kRootPath;
  } else {
    return ERROR_FILE_NOT_FOUND;
  }
  if (disposition) *disposition = key.create ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = AddOpenKey(std::move(key));
  return ERROR_SUCCESS;
}

// A save that failed is told to the person, once until one lands again. Called with no
// registry lock held: the box runs a message loop, and the program's timers save too.
LONG TellIfFailed(LONG result) {
  TellUntoldFailure();
  return result;
}

}  // namespace

}  // namespace ce::registry

using namespace ce::registry;

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM,
                     LPSECURITY_ATTRIBUTES, HKEY* result, LPDWORD disposition) {
  return OpenOrCreate(key, subKey, true, result, disposition);
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, HKEY* result) {
  return OpenOrCreate(key, subKey, false, result, nullptr);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  std::lock_guard<std::mutex> guard(gMutex);
  OpenKey* open = FindOpenKey(key);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  const StoredValue* value = open->view.FindValue(name ? std::u16string(name) : std::u16string());
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  if (type) *type = value->type;
  const DWORD stored = static_cast<DWORD>(value->data.size());
  if (data != nullptr && *size < stored) {
    *size = stored;
    return ERROR_MORE_DATA;
  }
  if (data != nullptr && stored > 0) std::memcpy(data, value->data.data(), stored);
  if (size) *size = stored;
  return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  std::lock_guard<std::mutex> guard(gMutex);
  OpenKey* open = FindOpenKey(key);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  if ((name && !IsCleanName(name)) || (data == nullptr && size > 0) || size > kMaxValueBytes) {
    return ERROR_INVALID_PARAMETER;
  }
  StoredValue value{name ? std::u16string(name) : std::u16string(), type,
                    std::vector<BYTE>(data, data + size)};
  open->view.SetValue(value);
  CE_TRACE(Registry, "set [%s] %s", ce_utf16_to_utf8(open->view.path).c_str(), ValueText(value).c_str());
  open->pending.push_back(PendingEdit{value.name, std::move(value)});
  return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
  std::lock_guard<std::mutex> guard(gMutex);
  OpenKey* open = FindOpenKey(key);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  const std::u16string text = name ? std::u16string(name) : std::u16string();
  if (!open->view.DeleteValue(text)) return ERROR_FILE_NOT_FOUND;
  CE_TRACE(Registry, "delete [%s] %s", ce_utf16_to_utf8(open->view.path).c_str(),
           ce::TraceQuoted(ce_utf16_to_utf8(text)).c_str());
  open->pending.push_back(PendingEdit{text, std::nullopt});
  return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key) {
  LONG result;
  {
    std::lock_guard<std::mutex> guard(gMutex);
    if (key == HKEY_CURRENT_USER) {
      result = ERROR_SUCCESS;
    } else {
      OpenKey* open = FindOpenKey(key);
      result = open ? Commit(*open) : ERROR_INVALID_HANDLE;
    }
  }
  // On disk when it says so, also for the saves written behind the caller.
  if (result == ERROR_SUCCESS && !FlushQueuedCommits()) result = ERROR_ACCESS_DENIED;
  return TellIfFailed(result);
}

LONG RegCloseKey(HKEY key) {
  LONG result;
  {
    std::lock_guard<std::mutex> guard(gMutex);
    if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    auto it = gOpenKeys.find(reinterpret_cast<uintptr_t>(key));
    if (it == gOpenKeys.end()) return ERROR_INVALID_HANDLE;
    result = Commit(it->second);
    gOpenKeys.erase(it);  // a failed commit is reported, the handle goes anyway
  }
  return TellIfFailed(result);
}
