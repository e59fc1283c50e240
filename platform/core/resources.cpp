// The program's resource table: finding and loading dialogs, menus, strings and icons.
#include <map>

#include "wm_internal.h"

namespace ce {
namespace {

// Answers lookups of dialogs, strings and icons from one table that InstallResources puts behind
// g_resources, scanning it from the start each time. FindResourceW and LoadResource hand out
// pointers into that table, while LoadStringW copies text into the caller's buffer. An icon gets a
// handle of its own on first load, kept in two maps: id to handle, and handle back to template.
// Until a table is installed the empty one stands in, so a lookup finds nothing instead of
// following a null pointer.
const ResourceTable kNoResources{nullptr, 0};
const ResourceTable* g_resources = &kNoResources;

bool SameType(LPCWSTR a, LPCWSTR b) {
  // An integer type is a number in pointer form and must not be read as text, so one integer side
  // settles it by value.
  if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
  return std::u16string(a) == std::u16string(b);
}

const ResourceEntry* FindEntry(LPCWSTR type, UINT id) {
  const ResourceTable& table = *g_resources;
  for (int i = 0; i < table.count; ++i)
    if (SameType(table.entries[i].type, type) && table.entries[i].id == id) return &table.entries[i];
  return nullptr;
}

std::map<UINT, HICON>& IconsById() {
  static std::map<UINT, HICON> icons;
  return icons;
}

std::map<uintptr_t, const IconTemplate*>& IconData() {
  static std::map<uintptr_t, const IconTemplate*> data;
  return data;
}

}  // namespace

// Keeps the address only, so the table must outlive every lookup and every icon loaded from it.
void InstallResources(const ResourceTable& table) { g_resources = &table; }

const IconTemplate* IconResource(HICON icon) {
  auto it = IconData().find(HandleValue(icon));
  return it == IconData().end() ? nullptr : it->second;
}

std::u16string IconImageName(HICON icon) {
  const IconTemplate* resource = IconResource(icon);
  if (!resource || !resource->imageName) return {};
  return resource->imageName;
}

const IconTemplate* ProgramIcon() {
  const ResourceEntry* first = nullptr;
  const ResourceTable& table = *g_resources;
  for (int i = 0; i < table.count; ++i) {
    const ResourceEntry& e = table.entries[i];
    // The lowest id wins whatever the table order: ids 7, 3, 5 give 3. Of two equal ids the
    // earlier entry stays.
    if (e.type == RT_GROUP_ICON && (!first || e.id < first->id)) first = &e;
  }
  return first ? static_cast<const IconTemplate*>(first->data) : nullptr;
}

}  // namespace ce

using namespace ce;

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
  if (!IS_INTRESOURCE(name)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  const ResourceEntry* e = FindEntry(type, UINT(reinterpret_cast<uintptr_t>(name)));
  if (!e) SetLastError(ERROR_FILE_NOT_FOUND);
  // The HRSRC is the entry's own address, which LoadResource casts back; nothing is allocated.
  return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(e));
}

HGLOBAL LoadResource(HMODULE, HRSRC res) {
  if (!res) return nullptr;
  return const_cast<void*>(reinterpret_cast<const ResourceEntry*>(res)->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  buffer[0] = 0;
  const ResourceTable& table = *g_resources;
  for (int i = 0; i < table.count; ++i) {
    const ResourceEntry& e = table.entries[i];
    // A string entry holds an array of e.count strings, and the id sought is in the elements, not
    // in the entry.
    if (e.type != RT_STRING || !e.data) continue;
    const StringTemplate* strings = static_cast<const StringTemplate*>(e.data);
    for (int k = 0; k < e.count; ++k) {
      if (strings[k].id != id || !strings[k].text) continue;
      std::u16string text = strings[k].text;
      return int(CopyTextOut(text, WPARAM(maxCount), reinterpret_cast<LPARAM>(buffer)));
    }
  }
  return 0;
}

HICON LoadIconW(HINSTANCE, LPCWSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  UINT id = UINT(reinterpret_cast<uintptr_t>(name));
  auto cached = IconsById().find(id);
  if (cached != IconsById().end()) return cached->second;
  const ResourceEntry* e = FindEntry(RT_GROUP_ICON, id);
  if (!e) e = FindEntry(RT_ICON, id);
  if (!e) return nullptr;
  HICON icon = reinterpret_cast<HICON>(NewHandleValue());
  IconsById()[id] = icon;
  IconData()[HandleValue(icon)] = static_cast<const IconTemplate*>(e->data);
  return icon;
}
