// Other instances of the program: the windows this process makes findable, and the
// proxy handles of another process's windows that FindWindowW handed out.
#include <set>

#include "wm_internal.h"

namespace ce {
namespace {

std::set<uintptr_t> g_proxies;
std::vector<std::pair<HWND, std::u16string>> g_published;  // window, class name

}  // namespace

bool IsInstanceProxy(HWND hwnd) {
  return hwnd && !FindWindowRecord(hwnd) && g_proxies.count(HandleValue(hwnd)) != 0;
}

void NoteInstanceProxy(HWND proxy) { g_proxies.insert(HandleValue(proxy)); }

// The first top-level window of a class with a title is the one others find.
void NotePublishedWindow(Window& w) {
  for (const auto& [hwnd, cls] : g_published)
    if (SameTextNoCase(cls, w.className)) return;
  g_published.emplace_back(w.hwnd, w.className);
  Services().publish_instance(w.hwnd, w.className.c_str(), w.text.c_str());
}

void ForgetPublishedWindow(HWND hwnd) {
  for (auto it = g_published.begin(); it != g_published.end(); ++it) {
    if (it->first != hwnd) continue;
    g_published.erase(it);
    Services().unpublish_instance(hwnd);
    return;
  }
}

void ResetInstances() {
  std::vector<std::pair<HWND, std::u16string>> published;
  published.swap(g_published);
  for (const auto& [hwnd, cls] : published) Services().unpublish_instance(hwnd);
  g_proxies.clear();
}

}  // namespace ce
