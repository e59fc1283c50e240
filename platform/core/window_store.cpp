// The table of windows and the handle numbers, and the reset to a fresh process state.
#include <unordered_map>

#include "wm_internal.h"

namespace ce {
namespace {

struct Store {
  std::unordered_map<uintptr_t, std::unique_ptr<Window>> windows;
  std::vector<HWND> topLevel;
  std::vector<HWND> menuBars;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Never reset, not even by ResetWindowManager: a handle kept from an earlier run
// must stay detectably dead.
uintptr_t g_nextHandle = 1;

}  // namespace

uintptr_t NewHandleValue() { return (g_nextHandle++) << 2; }

Window* FindWindowRecord(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto it = TheStore().windows.find(HandleValue(hwnd));
  if (it == TheStore().windows.end() || !it->second->alive) return nullptr;
  return it->second.get();
}

Window& AddWindowRecord() {
  auto w = std::make_unique<Window>();
  w->hwnd = AsHwnd(NewHandleValue());
  Window& ref = *w;
  TheStore().windows[HandleValue(ref.hwnd)] = std::move(w);
  return ref;
}

std::vector<HWND>& TopLevelList() { return TheStore().topLevel; }
std::vector<HWND>& MenuBarList() { return TheStore().menuBars; }

void ForgetWindowRecord(HWND hwnd) {
  Store& s = TheStore();
  std::erase(s.topLevel, hwnd);
  std::erase(s.menuBars, hwnd);
  s.windows.erase(HandleValue(hwnd));
}

void Changed(HWND hwnd, WindowChange what) { Driver().window_changed(hwnd, what); }

int LiveWindowCount() {
  int n = 0;
  for (const auto& [v, w] : TheStore().windows)
    if (w->alive) ++n;
  return n;
}

void ResetWindowManager() {
  Store& s = TheStore();
  s.windows.clear();
  s.topLevel.clear();
  s.menuBars.clear();
  ResetTimers();
  ResetMessages();
  ResetDialogs();
  ResetMenus();
  ResetGdi();
  ResetInstances();
  ResetSystemPower();
  ResetClasses();
}

}  // namespace ce
